// Where the tutorial's hands show, on screens of several sizes: the drag gesture starts on the first land
// button the player can use and ends over the grid's middle, the confirm step's hand sits on the confirm
// button, the tap step's hand on the land, and the claim step's hand on the first request card. The button
// the drag starts from draws above the dimming veil and comes back into view when the bar is scrolled away.
// A popup that opens during a step draws and takes touches above the lifted target and the hand.
#include "scenario/GameSession.h"

#include "onboarding/Onboarding.h"
#include "onboarding/OnboardingHand.h"
#include "onboarding/OnboardingStep.h"
#include "ui/UILevelUpPopup.h"
#include "ui/UIRequest.h"
#include "ui/UIRequests.h"

#include "platform/camera/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <ostream>
#include <vector>

using namespace Agrimo;

namespace {

struct ScreenSize {
    int width;
    int height;
};

std::ostream& operator<<(std::ostream& out, const ScreenSize& s) {
    return out << s.width << "x" << s.height;
}

platform::UiRect ScreenRectOf(const platform::Component& ui) {
    return platform::RectTransform::Of(ui.GetSceneObject()).ScreenRect();
}

struct TutorialHands : scenario::GameSession, ::testing::WithParamInterface<ScreenSize> {
    // The game as it shows on a screen of the test's size (a window resized right after start).
    void StartOnScreen(Corvel::SaveContainer* save = nullptr) {
        if (save) {
            StartWith(*save);
        } else {
            Start();
        }
        engine->GetService<platform::Screen>().SetSize(GetParam().width, GetParam().height);
        Seconds(0.5);
    }
    int Step() { return Corvel::SaveManager::saveContainer.progression.onBoardingStep; }
    // A restart at the claim step; gives the first request's card once it has glided into its slot.
    const UIRequest* StartAtTheClaimStep() {
        Corvel::SaveContainer save = TutorialDone();
        save.progression.onBoardingStep = Onboarding::ShowClearFirstOrder;
        StartOnScreen(&save);
        Seconds(1.0);
        return Hud().UIRequests()->CardAt(0);
    }

    InventoryButton& FirstUsableBarButton() {
        for (const auto& b : Hud().UIInventory()->buttons) {
            if (b.Get() && b.Get()->IsInteractable()) return *b.Get();
        }
        throw std::runtime_error("no usable bar button");
    }

    static bool Dragging(const OnboardingHand& hand) {
        return hand.handImage.Get() && hand.handImage.Get()->sprite == hand.handSprites.at(1);
    }
    // The hand's screen points in each frame of one whole drag, from the first to the last dragging frame.
    std::vector<glm::vec2> OneDrag(const OnboardingHand& hand) {
        std::vector<glm::vec2> points;
        for (int f = 0; f < 120 && Dragging(hand); ++f) Frames(1);
        for (int f = 0; f < 120 && !Dragging(hand); ++f) Frames(1);
        for (int f = 0; f < 120 && Dragging(hand); ++f) {
            points.push_back(ScreenOf(hand));
            Frames(1);
        }
        return points;
    }

    // The bounding box of the tile centres on the screen.
    platform::UiRect GridOnScreen() {
        platform::UiRect box{ScreenOfTile(0, 0), ScreenOfTile(0, 0)};
        for (int x = 0; x < Grid().Columns(); ++x) {
            for (int y = 0; y < Grid().Rows(); ++y) {
                box.min = glm::min(box.min, ScreenOfTile(x, y));
                box.max = glm::max(box.max, ScreenOfTile(x, y));
            }
        }
        return box;
    }
    glm::vec2 GridMiddleOnScreen() {
        const int c = Grid().Columns() - 1;
        const int r = Grid().Rows() - 1;
        return ScreenOf(0.5f * (CenterOf(0, 0) + CenterOf(c, r)));
    }
    float TileWidthOnScreen() { return glm::distance(ScreenOfTile(0, 0), ScreenOfTile(1, 0)); }
};

TEST_P(TutorialHands, TheDragGoesFromTheFirstUsableLandButtonToTheGridsMiddle) {
    StartOnScreen();
    ASSERT_EQ(Step(), Onboarding::ShowDragLand);
    const OnboardingHand& hand = *Onboarding::Instance()->dragLandStep.Get()->Hand();
    const std::vector<glm::vec2> drag = OneDrag(hand);
    ASSERT_GE(drag.size(), 20u) << "no whole drag gesture was shown";

    const platform::UiRect button = ScreenRectOf(FirstUsableBarButton());
    EXPECT_TRUE(button.Contains(drag.front()))
        << "the drag starts at " << drag.front().x << ", " << drag.front().y << ", not on the button from "
        << button.min.x << ", " << button.min.y << " to " << button.max.x << ", " << button.max.y;

    const glm::vec2 end = drag.back();
    const platform::UiRect grid = GridOnScreen();
    EXPECT_TRUE(grid.Contains(end)) << "the drag ends at " << end.x << ", " << end.y << ", off the grid from "
                                    << grid.min.x << ", " << grid.min.y << " to " << grid.max.x << ", "
                                    << grid.max.y;
    EXPECT_LT(glm::distance(end, GridMiddleOnScreen()), 1.5f * TileWidthOnScreen());
}

TEST_P(TutorialHands, TheButtonToDragFromDrawsAboveTheVeilAndTheHandAboveIt) {
    StartOnScreen();
    ASSERT_EQ(Step(), Onboarding::ShowDragLand);
    Seconds(Onboarding::DragLandDelay);
    OnboardingStep& drag = *Onboarding::Instance()->dragLandStep.Get();
    ASSERT_TRUE(drag.GetSceneObject().ActiveInHierarchy()) << "the drag overlay is not shown";

    // Back to front: the veil, then the button's card, then the hand.
    const platform::Graphic* card = FirstUsableBarButton().panel.Get();
    const platform::Graphic* hand = drag.Hand()->handImage.Get();
    int veilAt = -1, cardAt = -1, handAt = -1;
    const auto items = engine->GetService<platform::UiSystem>().DrawList();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const platform::Graphic* g = items[i].graphic.Get();
        if (g == card) cardAt = i;
        if (g == hand) handAt = i;
        if (g && g->GetSceneObject().Name() == "Veil" && g->GetSceneObject().ActiveInHierarchy() &&
            g->GetSceneObject().Parent() == &drag.GetSceneObject())
            veilAt = i;
    }
    ASSERT_GE(veilAt, 0);
    ASSERT_GE(cardAt, 0);
    EXPECT_GT(cardAt, veilAt) << "the veil dims the button the hand asks to touch";
    EXPECT_GT(handAt, cardAt) << "the lifted bar hides the hand";

    // Once the land is pulled out the bar goes back under the HUD's usual order.
    DragFromBar(FirstUsableBarButton(), 3, 3);
    Seconds(0.5);
    ASSERT_EQ(Step(), Onboarding::ShowValidatePosition);
    const platform::Canvas* bar = drag.canvasTarget.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->overrideSorting);
}

TEST_P(TutorialHands, TheBarScrolledAwayComesBackToTheButtonTheHandDragsFrom) {
    StartOnScreen();
    Seconds(Onboarding::DragLandDelay);
    ASSERT_EQ(Step(), Onboarding::ShowDragLand);
    const OnboardingHand& hand = *Onboarding::Instance()->dragLandStep.Get()->Hand();
    InventoryButton& button = FirstUsableBarButton();
    const platform::ScrollView& scroll = *Hud().UIInventory()->scrollRect.Get();
    auto viewport = [&] { return ScreenRectOf(scroll); };
    ASSERT_GT(scroll.ScrollRange(), 0.f) << "the bar does not scroll on this screen";

    // A finger flings the bar sideways until the button is gone from its view, and holds it there.
    const glm::vec2 start = ScreenOf(button);
    const float width = static_cast<float>(GetParam().width);
    input->Press(0, start);
    Frames(1);
    for (int f = 1; f <= 10; ++f) {
        input->MoveTo(0, start - glm::vec2(width * 0.09f * static_cast<float>(f), 0.f));
        Frames(1);
    }
    ASSERT_FALSE(viewport().Contains(ScreenOf(button))) << "the scroll did not hide the button";
    Seconds(0.5);
    EXPECT_FALSE(viewport().Contains(ScreenOf(button))) << "the bar moved under the finger";

    // Let go: the bar comes back so that the whole button shows, and the hand's drag starts on it again.
    input->Release(0);
    Seconds(1.5);
    const platform::UiRect shown = ScreenRectOf(button);
    EXPECT_TRUE(viewport().Contains(shown.min + glm::vec2(1.f)) && viewport().Contains(shown.max - glm::vec2(1.f)))
        << "the button spans " << shown.min.x << " to " << shown.max.x << ", the bar's view " << viewport().min.x
        << " to " << viewport().max.x;
    const std::vector<glm::vec2> drag = OneDrag(hand);
    ASSERT_FALSE(drag.empty());
    EXPECT_TRUE(ScreenRectOf(button).Contains(drag.front()))
        << "the drag starts at " << drag.front().x << ", " << drag.front().y;
}

TEST_P(TutorialHands, TheConfirmAndTapStepsPointAtTheConfirmButtonAndTheLand) {
    StartOnScreen();
    Diorama* piece = DragFromBar(FirstUsableBarButton(), 3, 3);
    ASSERT_NE(piece, nullptr);
    Seconds(0.5);
    ASSERT_EQ(Step(), Onboarding::ShowValidatePosition);
    UIDioramaSelection& selection = *UIDiorama::Of(*piece)->Selection();
    const platform::UiRect validate =
        ScreenRectOf(SelectionButton(*piece, &UIDioramaSelection::validatePositionButton));
    const glm::vec2 onValidate = ScreenOf(*selection.hand.Get());
    EXPECT_TRUE(validate.Contains(onValidate)) << "the hand is at " << onValidate.x << ", " << onValidate.y;

    TapValidate(*piece);
    Seconds(0.5);
    ASSERT_EQ(Step(), Onboarding::ShowTapToSpeed);
    const glm::vec2 onLand = ScreenOf(*selection.hand.Get());
    EXPECT_LT(glm::distance(onLand, ScreenOfTile(3, 3)), TileWidthOnScreen())
        << "the hand is at " << onLand.x << ", " << onLand.y;
}

TEST_P(TutorialHands, TheClaimStepTapsTheFirstRequestCard) {
    const UIRequest* card = StartAtTheClaimStep();
    ASSERT_EQ(Step(), Onboarding::ShowClearFirstOrder);
    ASSERT_NE(card, nullptr);
    const glm::vec2 at = ScreenOf(*Onboarding::Instance()->clearFirstOrderStep.Get()->Hand());
    EXPECT_TRUE(ScreenRectOf(*card).Contains(at)) << "the hand is at " << at.x << ", " << at.y;

    // A finger where the hand points lands on the card, not on the hand or the veil.
    std::vector<platform::PointerHit> hits;
    engine->GetService<platform::PointerEvents>().RaycastAll(at, hits);
    ASSERT_FALSE(hits.empty());
    const platform::SceneObject* hit = hits.front().object.Get();
    while (hit && hit != &card->GetSceneObject()) hit = hit->Parent();
    EXPECT_NE(hit, nullptr) << "the finger lands on " << hits.front().object.Get()->Name();
}

TEST_P(TutorialHands, ALevelUpDuringTheClaimStepDrawsAboveTheLiftedCardAndItsHandUntilClosed) {
    const UIRequest* card = StartAtTheClaimStep();
    ASSERT_EQ(Step(), Onboarding::ShowClearFirstOrder);
    ASSERT_NE(card, nullptr);
    const OnboardingHand& hand = *Onboarding::Instance()->clearFirstOrderStep.Get()->Hand();
    const glm::vec2 at = ScreenOf(hand);

    // The first level-up, as the harvest that fills the request brings it.
    UILevelUpPopup& popup = *Hud().LevelUpPopup();
    Experience().AddXP(scenario::Content().levels.at(0).xpTarget);
    Seconds(0.5);
    ASSERT_TRUE(popup.IsShown());

    // Back to front: the card, the hand, then the popup's body and its title.
    const platform::SceneObject& body = *popup.Parts().layout.Get();
    auto inside = [](const platform::SceneObject* o, const platform::SceneObject& root) {
        while (o && o != &root) o = o->Parent();
        return o != nullptr;
    };
    int cardAt = -1, handAt = -1, bodyAt = -1;
    const auto items = engine->GetService<platform::UiSystem>().DrawList();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const platform::Graphic* g = items[i].graphic.Get();
        if (!g) continue;
        if (cardAt < 0 && inside(&g->GetSceneObject(), card->GetSceneObject())) cardAt = i;
        if (g == hand.handImage.Get()) handAt = i;
        if (bodyAt < 0 && inside(&g->GetSceneObject(), body)) bodyAt = i;
    }
    ASSERT_GE(cardAt, 0);
    ASSERT_GE(handAt, 0);
    ASSERT_GE(bodyAt, 0);
    EXPECT_GT(bodyAt, handAt) << "the tutorial's hand draws over the popup";
    EXPECT_GT(bodyAt, cardAt) << "the lifted card draws over the popup";

    // A finger where the hand points lands on the popup; once the popup is closed, on the card again.
    auto frontHit = [&] {
        std::vector<platform::PointerHit> hits;
        engine->GetService<platform::PointerEvents>().RaycastAll(at, hits);
        return hits.empty() ? nullptr : hits.front().object.Get();
    };
    EXPECT_TRUE(inside(frontHit(), popup.GetSceneObject()));
    Tap(ScreenOf(*popup.Parts().closeButtons.back().Get()));
    Seconds(0.5);
    EXPECT_FALSE(popup.IsShown());
    EXPECT_TRUE(inside(frontHit(), card->GetSceneObject()));
    EXPECT_EQ(Step(), Onboarding::ShowClearFirstOrder);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, TutorialHands,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{540, 960},
                                           ScreenSize{720, 1280}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
