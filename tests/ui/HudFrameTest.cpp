// The HUD frame and the inventory bar in the real game scene, driven by scripted touches through the pointer
// events: the bars slide with the game state, the buttons show stock, price and lock, an upward drag pulls
// a land out of the bar, a sideways one scrolls it.
#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "content/ShippedContent.h"
#include "core/Localization.h"
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/UnitPrefix.h"
#include "dioramas/Diorama.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"
#include "input/InputManager.h"
#include "ui/InventoryButton.h"
#include "ui/UIInventory.h"
#include "ui/UIItem.h"
#include "ui/UIManager.h"
#include "ui/UIProgressBar.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Agrimo;

namespace {

// The step of every simulated frame: Seconds(0.1) runs 3 frames and Seconds(0.6) runs 18.
constexpr double Dt = 1.0 / 30.0;

const GameContent& Content() { return Agrimo::test::ShippedContent(); }

struct HudFrame_Game : ::testing::Test {
    std::unique_ptr<platform::Engine> engine;
    // Not owned: it points at the source held by the engine's touch service, so it is valid from
    // SetUp until the engine is reset.
    platform::ScriptedInput* input = nullptr;

    // The store starts empty, so each test begins a new game with no saved farm. Store and
    // scripted input are both in place before the scene is built.
    void SetUp() override {
        engine = std::make_unique<platform::Engine>(std::make_unique<platform::ManualClock>(), 7);
        engine->GetService<platform::StorageService>().SetStore(std::make_unique<platform::MemoryKeyValueStore>());
        input = &engine->GetService<platform::TouchInput>().UseSource<platform::ScriptedInput>();
        GameScene::Build(*engine, Content());
        Seconds(3.0);
        // The game starts in None, which moves nothing; play begins in Gameplay.
        Game().SetCurrentState(GameState::Gameplay);
        // Gives the bars time to finish sliding in; tests read their resting positions and press
        // the buttons right after this.
        Seconds(0.6);
    }
    void TearDown() override { engine.reset(); }

    void Seconds(double s) { engine->StepSeconds(s, Dt); }
    void Frames(int n) { engine->StepFrames(n, Dt); }

    // These accessors dereference the game's singletons unchecked, so they need the scene that
    // SetUp builds.
    UIManager& Hud() { return *UIManager::Instance(); }
    UIInventory& Bar() { return *Hud().UIInventory(); }
    // An index outside the bar throws instead of reading past the end. That includes the -1 of
    // FirstLockedButton, which turns into a huge unsigned value.
    InventoryButton& Button(int i) { return *Bar().buttons.at(static_cast<std::size_t>(i)).Get(); }
    GameManager& Game() { return *GameManager::Instance(); }
    float AnchoredY(const platform::Handle<platform::RectTransform>& r) { return r.Get()->AnchoredPosition().y; }
    glm::vec2 ScreenCenter(platform::Component& c) {
        return platform::RectTransform::Of(c.GetSceneObject()).ScreenRect().Center();
    }
    std::string Price(int i) { return Button(i).priceText.Get()->Text(); }
    std::string Count(int i) { return Button(i).countText.Get()->Text(); }

    // Presses on the button, moves the finger by `by` in `frames` steps, and holds it there.
    void DragFrom(InventoryButton& button, glm::vec2 by, int frames) {
        // Taken once, before the press, so the finger's path stays straight even if the button
        // scrolls along with it.
        const glm::vec2 start = ScreenCenter(button);
        input->Press(0, start);
        // The press gets a frame of its own, so the game sees the finger down at the start point
        // before it moves.
        Frames(1);
        for (int f = 1; f <= frames; ++f) {
            // Moves by equal shares: (11, 11) in 2 frames goes to (5.5, 5.5), then (11, 11). The
            // finger stays down afterwards, so the caller must release it.
            input->MoveTo(0, start + by * (float(f) / float(frames)));
            Frames(1);
        }
    }
    // Gives -1 when every button is open, so check the result before passing it to Button.
    int FirstLockedButton() {
        for (std::size_t i = 0; i < Bar().buttons.size(); ++i) {
            if (!Bar().buttons[i].Get()->IsInteractable()) return int(i);
        }
        return -1;
    }
};

}  // namespace

TEST_F(HudFrame_Game, BarsSlideAwayWhileSelectedAndComeBackInGameplay) {
    ASSERT_EQ(Game().CurrentState(), GameState::Gameplay);
    auto& top = *Hud().UIProgressBar();
    auto* scroll = Bar().scrollRect.Get();
    EXPECT_FLOAT_EQ(AnchoredY(top.layout), UIProgressBar::ShownY);
    EXPECT_FLOAT_EQ(AnchoredY(Bar().buttonsParent), UIInventory::ShownY);

    Game().SetCurrentState(GameState::Selection);
    // Three frames, too few for the delay to pass. The next wait brings the total to 0.6 seconds,
    // enough for both the delay and the slide.
    Seconds(0.1);
    EXPECT_FLOAT_EQ(AnchoredY(Bar().buttonsParent), UIInventory::ShownY) << "the slide waits its delay";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(AnchoredY(top.layout), UIProgressBar::HiddenY);
    EXPECT_FLOAT_EQ(AnchoredY(Bar().buttonsParent), UIInventory::HiddenY);
    EXPECT_FALSE(scroll->GetSceneObject().ActiveSelf()) << "the strip's scroll view is off once it is away";

    Game().SetCurrentState(GameState::Gameplay);
    Seconds(0.25);
    EXPECT_TRUE(scroll->GetSceneObject().ActiveSelf()) << "back on as the slide starts";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(AnchoredY(top.layout), UIProgressBar::ShownY);
    EXPECT_FLOAT_EQ(AnchoredY(Bar().buttonsParent), UIInventory::ShownY);

    // Truck hides both bars just as Selection does, but the scroll view must stay active.
    Game().SetCurrentState(GameState::Truck);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(AnchoredY(top.layout), UIProgressBar::HiddenY);
    EXPECT_FLOAT_EQ(AnchoredY(Bar().buttonsParent), UIInventory::HiddenY);
    EXPECT_TRUE(scroll->GetSceneObject().ActiveSelf()) << "only a selection turns the scroll view off";
}

// The handlers are called directly with 9, which no state uses. Each must throw and name its own
// parameter, and the names differ: "obj" in the progress bar, "state" in the inventory bar.
TEST_F(HudFrame_Game, StateHandlersRejectValuesOutsideTheEnumeration) {
    try {
        Hud().UIProgressBar()->GameStateChanged(static_cast<GameState>(9));
        FAIL() << "no error";
    } catch (const ArgumentOutOfRange& e) {
        EXPECT_EQ(e.Parameter(), "obj");
    }
    try {
        Bar().GameStateChanged(static_cast<GameState>(9));
        FAIL() << "no error";
    } catch (const ArgumentOutOfRange& e) {
        EXPECT_EQ(e.Parameter(), "state");
    }
}

TEST_F(HudFrame_Game, ButtonsShowStockPriceAndLock) {
    auto& button = Button(0);
    ASSERT_TRUE(button.IsInteractable()) << "the first land kind is open from the start";
    const auto& land = *button.LandData();
    auto& farm = *Farm::Current();
    // The stock is emptied first because a stocked land shows a price of 0, which would hide the
    // real one. The assertion in the loop ends the test if a removal fails, where the loop would
    // otherwise run for ever.
    auto& stock = *Game().GetInventory();
    while (stock.GetLandCountById(land.ID()) > 0) ASSERT_TRUE(stock.TryRemoveLandFromInventory(land.ID()));

    farm.SetMoney(land.Price() - 1);  // the money change refreshes the bar
    EXPECT_EQ(Count(0), "0");
    EXPECT_EQ(Price(0), "<sprite name=\"Money\">" + UnitPrefix::SetMetricPrefix(land.Price()));
    EXPECT_EQ(button.panel.Get()->sprite, button.cannotBuyPanel);
    EXPECT_FALSE(button.trigger.Get()->Enabled()) << "an unaffordable land takes no presses";

    // Exactly the price is enough; one less, just above, was not.
    farm.SetMoney(land.Price());
    EXPECT_EQ(button.panel.Get()->sprite, button.canBuyPanel);
    EXPECT_TRUE(button.trigger.Get()->Enabled());

    // With no money left, the button can be enabled only because of its stock.
    farm.SetMoney(0);
    stock.AddLandCount(land.ID(), land.Type());
    stock.AddLandCount(land.ID(), land.Type());
    // The refresh that came with SetMoney(0) ran before the two lands were added, so the bar is
    // refreshed again here.
    Bar().Refresh();
    EXPECT_EQ(Count(0), "2");
    EXPECT_EQ(Price(0), "<sprite name=\"Money\">0") << "a stocked land costs nothing";
    EXPECT_TRUE(button.trigger.Get()->Enabled());

    const int locked = FirstLockedButton();
    ASSERT_GE(locked, 0) << "some land kind opens later";
    auto& lockedButton = Button(locked);
    // The level counts from zero and the label from one: a land that opens at level 4 reads "Level
    // 5".
    const int level = Game().GetExperienceManager()->GetLevelToUnlockLand(*lockedButton.LandData());
    EXPECT_EQ(Price(locked), "Level " + std::to_string(level + 1));
    // No Refresh follows the switch, so the label has to rewrite itself when the language changes.
    Localization::Instance()->SetLanguage("zh");
    EXPECT_EQ(Price(locked), "等级." + std::to_string(level + 1)) << "written again in the language switched to";
    Localization::Instance()->SetLanguage("en");
    EXPECT_TRUE(lockedButton.lockGo.Get()->ActiveSelf());
    EXPECT_FALSE(lockedButton.countGo.Get()->ActiveSelf());
    // The locked icon is tinted black at full opacity, which leaves a silhouette; unlocking sets
    // the tint to white.
    EXPECT_EQ(lockedButton.landIcon.Get()->color, glm::vec4(0.f, 0.f, 0.f, 1.f));

    // Tells the bar directly that the land is open, with no level gained, so this covers just the
    // bar's own response.
    Bar().UnlockedDiorama(*lockedButton.LandData());
    EXPECT_TRUE(lockedButton.IsInteractable());
    EXPECT_FALSE(lockedButton.lockGo.Get()->ActiveSelf());
    EXPECT_EQ(lockedButton.landIcon.Get()->color, glm::vec4(1.f));
}

TEST_F(HudFrame_Game, MoneyCounterShowsMetricAmounts) {
    auto& label = *Hud().MoneyItem()->countText.Get();
    // 999 is still written in full, while 15500 is divided by 1000 and gets the suffix: "15.5k".
    // The literal texts pin the format, which comparing with SetMetricPrefix alone would not.
    const std::pair<std::int64_t, const char*> cases[] = {{0, "0"}, {999, "999"}, {15500, "15.5k"}};
    for (const auto& [money, text] : cases) {
        Farm::Current()->SetMoney(money);
        EXPECT_EQ(label.Text(), UnitPrefix::SetMetricPrefix(money));
        EXPECT_EQ(label.Text(), text);
    }
}

TEST_F(HudFrame_Game, UpwardDragOfElevenPixelsPullsALandNineDoesNot) {
    auto& button = Button(0);
    // Ten times the price, so lack of money cannot be what stops a pull.
    Farm::Current()->SetMoney(button.LandData()->Price() * 10);
    // This local hides the fixture's scripted input, which is why the releases below go through
    // this->input.
    const auto& input = *InputManager::Instance();

    DragFrom(button, {0.f, 9.f}, 3);
    Frames(2);
    EXPECT_FALSE(input.IsDraggingObject());
    EXPECT_EQ(Game().CurrentState(), GameState::Gameplay);
    // The finger has to be lifted here, since the second drag presses the same finger 0 again.
    this->input->Release(0);
    Frames(3);

    // The first step covers about 7.8 pixels, less than the 9 that pulled nothing, so the pull
    // comes with the second step.
    DragFrom(button, {11.f, 11.f}, 2);  // exactly 45 degrees counts as upward
    Frames(2);
    EXPECT_TRUE(input.IsDraggingObject());
    EXPECT_EQ(Game().CurrentState(), GameState::Selection);
    auto* piece = dynamic_cast<Diorama*>(input.CurrentSelectedDiorama());
    ASSERT_NE(piece, nullptr);
    // The piece must be of the button's own land, already in the dragged state and marked as taken
    // from the bar.
    EXPECT_EQ(piece->State(), State::Dragged);
    EXPECT_EQ(piece->ID(), button.LandData()->ID());
    EXPECT_TRUE(piece->FromInventory());
    this->input->Release(0);
    Frames(3);
}

TEST_F(HudFrame_Game, SidewaysDragScrollsTheBarAndNeverPullsALand) {
    auto& button = Button(0);
    Farm::Current()->SetMoney(button.LandData()->Price() * 10);
    auto& scroll = *Bar().scrollRect.Get();
    ASSERT_GT(scroll.ScrollRange(), 0.f) << "the row is wider than the screen";
    ASSERT_FLOAT_EQ(scroll.NormalizedPosition(), 0.f);

    // Five steps of 40 pixels to the left, which scrolls the row on from its start at 0.
    DragFrom(button, {-200.f, 0.f}, 5);
    // Turning upward later keeps scrolling: the gesture was handed to the bar.
    const glm::vec2 at = ScreenCenter(button);
    // Climbs to 240 pixels above the button, far beyond the 11 that pull a land when a gesture
    // starts upward.
    for (int f = 1; f <= 4; ++f) {
        input->MoveTo(0, at + glm::vec2(0.f, 60.f * float(f)));
        Frames(1);
    }
    EXPECT_GT(scroll.NormalizedPosition(), 0.f);
    EXPECT_FALSE(InputManager::Instance()->IsDraggingObject());
    EXPECT_EQ(Game().CurrentState(), GameState::Gameplay);
    input->Release(0);
    Frames(3);
    // The button must drop its dragging state on release, even though the bar had taken the
    // gesture over.
    EXPECT_FALSE(button.IsDragging());
}

TEST_F(HudFrame_Game, ACardPulledOutOfTheBarBecomesAPieceUnderTheSameFinger) {
    auto& button = Button(0);
    Farm::Current()->SetMoney(button.LandData()->Price() * 10);
    const auto& manager = *InputManager::Instance();
    const auto& fingers = manager.Fingers();
    const auto& scroll = *Bar().scrollRect.Get();
    // The row's position before the touch; it must be the same after all the movement below.
    const float scrolled = scroll.NormalizedPosition();
    // A finger other than 0, so the handover has to carry the real finger number and cannot rely
    // on the first one.
    const int finger = 3;

    glm::vec2 at = ScreenCenter(button);
    input->Press(finger, at);
    Frames(1);
    // Straight up by 60 pixels in three steps, well past the pull distance, so the finger now
    // belongs to the piece.
    for (int f = 0; f < 3; ++f) {
        at.y += 20.f;
        input->MoveTo(finger, at);
        Frames(1);
    }
    auto* piece = dynamic_cast<Diorama*>(manager.CurrentSelectedDiorama());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(fingers.OwnerOf(finger), FingerOwner::Piece);

    // Up and sideways: the bar would scroll (or pull another land) if it still had the finger.
    for (int f = 0; f < 12; ++f) {
        // Twelve steps add up to 360 pixels left and 720 up, enough in both directions to disturb
        // the bar if it were still listening.
        at += glm::vec2(-30.f, 60.f);
        input->MoveTo(finger, at);
        Frames(1);
    }
    Frames(10);  // resting: the piece catches up with the finger
    EXPECT_FLOAT_EQ(scroll.NormalizedPosition(), scrolled) << "the bar gets nothing more";
    EXPECT_EQ(manager.CurrentSelectedDiorama(), piece) << "one land pulled";
    EXPECT_EQ(piece->State(), State::Dragged);
    const platform::Ray ray = platform::Camera::Main(*engine)->ScreenPointToRay(at);
    // Finds where the finger's ray meets the ground at height 0: origin.y + t * direction.y = 0
    // gives t = -origin.y / direction.y. From height 10 with direction.y of -0.5, t is 20. The ray
    // must not run level, or this divides by zero.
    const glm::vec3 ground = ray.GetPoint(-ray.origin.y / ray.direction.y);
    const glm::vec3 p = piece->GetTransform().Position();
    // Compares x and z alone, so the height at which the piece is held does not matter.
    EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(ground.x, ground.z)), 0.5f) << "it follows the finger";

    // The release must reach the piece through the same finger: it goes from dragged to selected,
    // and the finger is free for a new owner.
    input->Release(finger);
    Frames(2);
    EXPECT_EQ(piece->State(), State::Selected) << "the finger's release drops it";
    EXPECT_EQ(fingers.OwnerOf(finger), FingerOwner::Nobody);
    EXPECT_FALSE(manager.IsDraggingObject());
}
