/*
 * Exercises the row of request cards from saved requests to payout. Saved requests and a wheat
 * stock are written before the HUD starts; the tests then change the stock or tap cards and read
 * back texts, sprites and positions. A claim takes the resources at once, the card shrinks, a new
 * card fills its slot, and the next card's visible part glides outside its card before returning
 * to it. Several checks depend on waits that land between those phases. The last test builds the
 * whole game scene to follow the row as the game state changes.
 */
#include "HudPanelsScene.h"

#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "content/ShippedContent.h"
#include "content/SpriteTable.h"
#include "economy/Request.h"
#include "ui/LayoutItemAnimation.h"
#include "ui/UIRequest.h"
#include "ui/UIRequestItem.h"
#include "ui/UIRequests.h"

#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Agrimo;
using namespace Agrimo::test;

namespace {

// The HUD scene with four saved requests shown as cards (slot 0 to 3) and the stock the test gives.
struct RequestsScene : HudPanelsScene {
    // Null until Open has run, so the helpers below may be called only after it.
    UIRequests* panel = nullptr;

    // One request to be saved: pairs of resource ID and needed amount, plus the VIP flag. Its slot
    // comes from its position in the list given to Open.
    struct Saved {
        std::vector<RequestData> targets;
        bool vip = false;
    };
    // Fills the save first and starts the HUD afterwards, because the cards are to come from the
    // saved records. Call it once per scene: it appends to the save and does not clear it.
    void Open(const std::vector<Saved>& saved, std::int32_t wheatInStock) {
        auto& records = FarmRecord().requestsData.createdRequests;
        for (std::size_t i = 0; i < saved.size(); ++i) {
            records.push_back({saved[i].targets, saved[i].vip, static_cast<std::int32_t>(i)});
        }
        Save().progression.inventoryData.resources.push_back({"Wheat", wheatInStock});
        Start();
        panel = hud->UIRequests();
        Seconds(1.0);  // the first moves of the new cards are over
    }

    // An empty slot is reported with its number before the reference is formed, so callers must
    // ask only for slots that hold a card.
    UIRequest& Card(int slot) const {
        UIRequest* card = panel->CardAt(slot);
        EXPECT_NE(card, nullptr) << "slot " << slot;
        return *card;
    }
    // The part of the card the player sees. It is a separate object from the card, because during
    // a glide it hangs under the panel while the card keeps its place in the row. Taps and
    // position checks therefore go through this object.
    platform::SceneObject& Visible(int slot) const { return Card(slot).Parts().animator.Get()->GetSceneObject(); }
    UIRequestItem& Line(int slot, std::size_t i) const { return *Card(slot).Items().at(i).Get(); }
    std::string LineText(int slot, std::size_t i) const { return Line(slot, i).Parts().countText.Get()->Text(); }
    // Compares with the line's own achieved colour, so the test does not depend on a particular
    // colour value.
    bool LineAchievedColour(int slot, std::size_t i) const {
        const auto& line = Line(slot, i);
        return line.Parts().countText.Get()->color == line.Parts().achievedColor;
    }
    bool LineGreenCheck(int slot, std::size_t i) const {
        return Line(slot, i).Parts().greenCheck.Get()->ActiveInHierarchy();
    }
    bool CheckMark(int slot) const { return Card(slot).Parts().checkMark.Get()->ActiveInHierarchy(); }
    std::string PanelSprite(int slot) const { return Card(slot).Parts().panelImage.Get()->sprite; }
    std::int32_t Wheat() const { return inventory->GetResourceCountById("Wheat"); }
    // The parent of the cards themselves. A visible part that is gliding is not among its
    // children.
    platform::SceneObject& Row() const { return *panel->Parts().cardsParent.Get(); }
};

const RequestsScene::Saved ThreeWheat{{{"Wheat", 3}}};
const RequestsScene::Saved TwoWheat{{{"Wheat", 2}}};
const RequestsScene::Saved FiveHoney{{{"Honey", 5}}};

}  // namespace

TEST(UIRequests, LinesShowStockAgainstNeedAndTheCardTurnsFinishedWhenCovered) {
    RequestsScene s;
    // With 2 wheat in stock, slot 0 is one short, slot 2 has its wheat but no honey, and slot 3 is
    // covered exactly.
    s.Open({ThreeWheat, FiveHoney, {{{"Wheat", 1}, {"Honey", 1}}}, TwoWheat}, 2);
    ASSERT_EQ(s.panel->CardCount(), 4u);
    EXPECT_EQ(s.LineText(0, 0), "2/3");
    EXPECT_FALSE(s.LineAchievedColour(0, 0));
    EXPECT_FALSE(s.LineGreenCheck(0, 0));
    EXPECT_FALSE(s.CheckMark(0));
    EXPECT_EQ(s.PanelSprite(0), SpriteTable::RequestPanel);
    EXPECT_EQ(s.Line(0, 0).Parts().icon.Get()->sprite, "WheatIcon");
    EXPECT_EQ(s.Card(0).Parts().rewardText.Get()->Text(), "<sprite name=\"Money\">12");
    // A card with two lines: only the covered one is achieved.
    EXPECT_EQ(s.LineText(2, 0), "1/1") << "a met line shows its need, not the stock beyond it";
    EXPECT_TRUE(s.LineGreenCheck(2, 0));
    EXPECT_EQ(s.LineText(2, 1), "0/1");
    EXPECT_FALSE(s.LineGreenCheck(2, 1));
    EXPECT_FALSE(s.CheckMark(2));
    EXPECT_TRUE(s.CheckMark(3));

    // Raises the stock from 2 to 3, just enough for slot 0. The checks follow without a step, so
    // the cards must react within this call.
    s.inventory->AddResource(*s.wheat, 1);
    EXPECT_EQ(s.LineText(0, 0), "3/3");
    EXPECT_TRUE(s.LineAchievedColour(0, 0));
    EXPECT_TRUE(s.LineGreenCheck(0, 0));
    EXPECT_TRUE(s.CheckMark(0));
    EXPECT_EQ(s.PanelSprite(0), SpriteTable::RequestPanelFinished);
    EXPECT_EQ(s.LineText(1, 0), "0/5");  // a card without wheat is untouched
    EXPECT_FALSE(s.CheckMark(1));
}

TEST(UIRequests, AVipCardKeepsItsLookWhetherItCanBeClaimedOrNot) {
    RequestsScene s;
    // The first card is VIP and one wheat short. The honey cards only fill the other slots.
    s.Open({{{{"Wheat", 3}}, true}, FiveHoney, FiveHoney, FiveHoney}, 2);
    EXPECT_EQ(s.PanelSprite(0), SpriteTable::RequestPanelVip);
    EXPECT_FALSE(s.CheckMark(0));
    s.inventory->AddResource(*s.wheat, 1);
    EXPECT_EQ(s.PanelSprite(0), SpriteTable::RequestPanelVip);
    EXPECT_TRUE(s.CheckMark(0));
}

TEST(UIRequests, TappingAFinishedCardClaimsItRefillsTheSlotLastAndTheOthersGlide) {
    RequestsScene s;
    // 4 wheat covers either wheat card alone but not both, since 3 + 2 is 5. Claiming the first
    // must therefore uncover the second.
    s.Open({ThreeWheat, TwoWheat, FiveHoney, FiveHoney}, 4);
    ASSERT_TRUE(s.CheckMark(0));
    ASSERT_TRUE(s.CheckMark(1));
    UIRequest* claimed = &s.Card(0);
    // A handle can be asked whether the card still exists, which a plain pointer cannot tell.
    auto claimedHandle = platform::Handle<UIRequest>(claimed);
    const std::int64_t money = s.farm->Money();
    const std::int32_t reward = claimed->GetRequest()->Reward();
    // Taken before the tap, as the starting point for both the jump check and the final shift.
    const glm::vec3 secondCardWas = s.Visible(1).GetTransform().Position();

    s.Tap(s.Visible(0));
    // Resources taken at once; the other wheat card lost its cover.
    EXPECT_EQ(s.Wheat(), 1);
    EXPECT_EQ(s.LineText(1, 0), "1/2");
    EXPECT_FALSE(s.CheckMark(1));
    EXPECT_EQ(s.panel->CardAt(0), claimed);  // still shrinking

    // Long enough for the claimed card to shrink away and be replaced, yet early enough to catch
    // the second card before it has moved.
    s.Seconds(0.3);
    EXPECT_EQ(claimedHandle.Get(), nullptr);
    UIRequest& fresh = s.Card(0);
    EXPECT_NE(&fresh, claimed);
    // The new card keeps slot number 0 but sits last in the row: slot numbers and display order
    // are separate.
    EXPECT_EQ(fresh.GetSceneObject().SiblingIndex(), s.Row().ChildCount() - 1);
    EXPECT_GT(s.MoneyItemsInFlight(), 0u);
    // The second card now hangs outside the row, still where it was, before it glides one place left.
    EXPECT_EQ(&s.Visible(1).GetTransform().Parent()->Owner(), &s.panel->GetSceneObject());
    EXPECT_NEAR(glm::distance(s.Visible(1).GetTransform().Position(), secondCardWas), 0.f, 1e-3f);
    const glm::vec2 cardSize = platform::RectTransform::Of(s.Card(1).GetSceneObject()).ScreenRect().Size();
    EXPECT_EQ(platform::RectTransform::Of(s.Visible(1)).ScreenRect().Size(), cardSize) << "keeps its size outside the card";

    // Time for both the flying money and the glide to end. After that the visible part is back
    // under its card with no offset.
    s.Seconds(3.0);
    EXPECT_EQ(s.MoneyItemsInFlight(), 0u);
    EXPECT_EQ(s.farm->Money(), money + reward);
    EXPECT_EQ(&s.Visible(1).GetTransform().Parent()->Owner(), &s.Card(1).GetSceneObject());
    EXPECT_EQ(s.Visible(1).GetTransform().LocalPosition(), glm::vec3(0.f));
    // Both positions belong to the same card, so this proves it moved left in the row and did not
    // merely return to where it began.
    EXPECT_LT(s.Visible(1).GetTransform().Position().x, secondCardWas.x - 100.f);
}

TEST(UIRequests, TouchesThatCannotClaimDoNothing) {
    RequestsScene s;
    // 5 wheat pays for both wheat cards, 3 + 2, so a refused tap on the second can only come from
    // its glide and not from a lack of stock.
    s.Open({ThreeWheat, TwoWheat, FiveHoney, FiveHoney}, 5);
    // An unmet card: no resource taken, the card stays.
    UIRequest* honey = &s.Card(2);
    s.Tap(s.Visible(2));
    s.Seconds(1.0);
    EXPECT_EQ(s.panel->CardAt(2), honey);
    EXPECT_EQ(s.Wheat(), 5);
    EXPECT_EQ(s.MoneyItemsInFlight(), 0u);

    // A finished card that is gliding after another claim cannot be claimed until it has arrived.
    s.Tap(s.Visible(0));
    ASSERT_EQ(s.Wheat(), 2);
    // Lands inside the glide; the next assertion confirms it by checking that the visible part
    // hangs under the panel.
    s.Seconds(0.35);
    ASSERT_EQ(&s.Visible(1).GetTransform().Parent()->Owner(), &s.panel->GetSceneObject());
    ASSERT_TRUE(s.CheckMark(1));
    s.Tap(s.Visible(1));
    EXPECT_EQ(s.Wheat(), 2);
    // Lets the glide end. The same tap then succeeds and takes the last 2 wheat.
    s.Seconds(1.0);
    s.Tap(s.Visible(1));
    EXPECT_EQ(s.Wheat(), 0);
}

TEST(UIRequests, ClearTakesAwayCardsThatAreGliding) {
    RequestsScene s;
    // 3 wheat is exactly the price of the first card, whose claim sets the second one gliding.
    s.Open({ThreeWheat, TwoWheat, FiveHoney, FiveHoney}, 3);
    s.Tap(s.Visible(0));
    s.Seconds(0.4);
    auto gliding = s.Visible(1).GetHandle();
    ASSERT_EQ(&gliding.Get()->GetTransform().Parent()->Owner(), &s.panel->GetSceneObject());
    // The gliding part is no longer below its card or the row, so removing the row's children
    // alone would leave it on screen. The handle checked below shows that it is destroyed too.
    s.panel->Clear();
    s.Frames(1);
    EXPECT_EQ(s.panel->CardCount(), 0u);
    EXPECT_EQ(gliding.Get(), nullptr);
    EXPECT_EQ(s.Row().ChildCount(), 0u);
}

// The row in the real game scene, where the game manager exists before the HUD subscribes to it.
TEST(UIRequests, RowSlidesAwayAndBackWithTheGameState) {
    const GameContent& content = Agrimo::test::ShippedContent();
    platform::Engine engine{std::make_unique<platform::ManualClock>(), 7};
    engine.GetService<platform::StorageService>().SetStore(std::make_unique<platform::MemoryKeyValueStore>());
    GameScene::Build(engine, content);
    engine.StepSeconds(3.0, 1.0 / 30.0);
    UIRequests& panel = *UIManager::Instance()->UIRequests();
    ASSERT_NE(panel.Parts().cardTemplate, nullptr);
    platform::RectTransform& row = *panel.Parts().layout.Get();
    EXPECT_FLOAT_EQ(row.AnchoredPosition().y, UIRequests::ShownY);  // None moves nothing
    // The order matters, as each case starts where the previous one ended. None comes after Truck
    // and expects the hidden position because it leaves the row where it was.
    const struct {
        GameState state;
        float y;
    } cases[] = {{GameState::Selection, UIRequests::HiddenY},
                 {GameState::Gameplay, UIRequests::ShownY},
                 {GameState::Truck, UIRequests::HiddenY},
                 {GameState::None, UIRequests::HiddenY}};
    for (const auto& c : cases) {
        GameManager::Instance()->SetCurrentState(c.state);
        engine.StepSeconds(0.1, 1.0 / 30.0);
        // None is left out because the row already stands at the expected height, so the check for
        // a difference would fail.
        if (c.state != GameState::None) {
            EXPECT_NE(row.AnchoredPosition().y, c.y) << "the slide waits its delay";
        }
        engine.StepSeconds(0.5, 1.0 / 30.0);
        EXPECT_FLOAT_EQ(row.AnchoredPosition().y, c.y) << static_cast<int>(c.state);
    }
    // 9 is not a state the row handles. The handler is called directly, so the exception comes
    // from the panel and not from the game manager.
    EXPECT_THROW(panel.GameStateChanged(static_cast<GameState>(9)), ArgumentOutOfRange);
}
