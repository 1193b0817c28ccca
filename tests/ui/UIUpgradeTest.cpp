/*
 * Drives the upgrade panel through a running HUD scene and checks what a player would see and what
 * a purchase changes. Each test builds its own scene, opens the panel with a chosen amount of
 * money, and then acts through Show or simulated taps. Results are read back from the panel's
 * widgets, the upgrade levels and the farm's money. Animations need scene time to pass, so scale
 * and active state are checked around calls to Seconds.
 */
#include "HudPanelsScene.h"

#include "ui/UIUpgrade.h"
#include "ui/UIUpgradeItem.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

using namespace Agrimo;
using namespace Agrimo::test;

namespace {

// Counts how often an effect object was (re)started.
class EnableCounter : public platform::Component {
public:
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

struct UpgradePanelScene : HudPanelsScene {
    // Null until Open has run; the helpers below dereference it unchecked, so Open comes first in
    // every test.
    UIUpgrade* panel = nullptr;

    // Start comes before the panel is fetched from the HUD. The 0.3 seconds let the scale-in
    // finish, so tests begin with the panel at full scale.
    void Open(std::int64_t money, Type type) {
        Start(money);
        panel = hud->UIUpgrade();
        panel->Show(type);
        Seconds(0.3);
    }
    platform::SceneObject& BuyButton() const { return panel->Parts().button.Get()->GetSceneObject(); }
    bool BuyInteractable() const { return panel->Parts().button.Get()->interactable; }
    std::string PriceText() const { return panel->Parts().buttonText.Get()->Text(); }
    std::string LineText(std::size_t i) const {
        return panel->Parts().upgradeItems.at(i).Get()->Parts().text.Get()->Text();
    }
};

}  // namespace

TEST(UIUpgrade, ShowsTheKindsValuesNowAndNextWithThePrice) {
    UpgradePanelScene s;
    s.Open(50, Type::Honey);
    UIUpgrade& panel = *s.panel;
    EXPECT_TRUE(panel.GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(panel.GetTransform().LocalScale(), glm::vec3(1.f));
    EXPECT_EQ(panel.Parts().title.Get()->Text(), "<sprite name=\"Honey\"> Honey <sprite name=\"Honey\">");
    EXPECT_EQ(s.PriceText(), "<sprite name=\"Money\"> 100");
    EXPECT_EQ(s.LineText(0), "<sprite name=\"Honey\">1 >> <style=NextUpgrade><sprite name=\"Honey\"> 2 </style>");
    EXPECT_EQ(s.LineText(1), " 8s >> <style=NextUpgrade>7.2s </style>");
    EXPECT_EQ(panel.Parts().upgradeItems[0].Get()->Parts().icon.Get()->sprite, "HoneyProd");
    EXPECT_EQ(panel.Parts().upgradeItems[1].Get()->Parts().icon.Get()->sprite, "HoneySpeed");

    // Opening on another kind while shown re-targets the panel and plays the scale-in again.
    panel.Show(Type::Wheat);
    // No time has passed since Show, so zero scale proves the animation restarted, while the texts
    // have already changed.
    EXPECT_EQ(panel.GetTransform().LocalScale(), glm::vec3(0.f));
    EXPECT_EQ(panel.Parts().title.Get()->Text(), "<sprite name=\"Wheat\"> Wheat <sprite name=\"Wheat\">");
    EXPECT_EQ(s.LineText(1), " 3s >> <style=NextUpgrade>2.7s </style>");
    s.Seconds(0.3);
    EXPECT_EQ(panel.GetTransform().LocalScale(), glm::vec3(1.f));
}

TEST(UIUpgrade, TapOnTheBuyButtonBuysOnlyWhatTheFarmCanPay) {
    UpgradePanelScene s;
    s.Open(100, Type::Honey);
    // Attached before the first purchase so that its confetti start is counted.
    auto& counter = s.panel->Parts().confettiFX.at(0).Get()->AddComponent<EnableCounter>();
    ASSERT_TRUE(s.BuyInteractable());

    s.Tap(s.BuyButton());
    EXPECT_EQ(s.upgrades->GetUpgradeLevelByType(Type::Honey), 1);
    EXPECT_EQ(s.farm->Money(), 0);
    EXPECT_FALSE(s.BuyInteractable()) << "the next level costs 200";
    EXPECT_EQ(s.PriceText(), "<sprite name=\"Money\"> 200");
    EXPECT_EQ(s.LineText(0), "<sprite name=\"Honey\">2 >> <style=NextUpgrade><sprite name=\"Honey\"> 3 </style>");
    // The step is a fixed 0.8s: 8 to 7.2 to 6.4. Taking ten percent off the current value would
    // give 6.48 instead.
    EXPECT_EQ(s.LineText(1), " 7.2s >> <style=NextUpgrade>6.4s </style>");
    EXPECT_TRUE(s.panel->Parts().confettiFX[0].Get()->ActiveSelf());
    EXPECT_EQ(counter.enables, 1);

    s.Tap(s.BuyButton());
    EXPECT_EQ(s.upgrades->GetUpgradeLevelByType(Type::Honey), 1) << "no money, no purchase";
    EXPECT_EQ(s.farm->Money(), 0);

    // Money earned while the panel is open shows at the next refresh only; a second purchase replays the
    // confetti that is still on.
    s.farm->AddMoney(200);
    EXPECT_FALSE(s.BuyInteractable());
    // Showing the same kind again is the refresh. The 200 earned equals the price exactly, which
    // is enough to enable the button.
    s.panel->Show(Type::Honey);
    s.Seconds(0.3);
    ASSERT_TRUE(s.BuyInteractable());
    s.Tap(s.BuyButton());
    EXPECT_EQ(s.upgrades->GetUpgradeLevelByType(Type::Honey), 2);
    EXPECT_EQ(s.farm->Money(), 0);
    // The confetti was already on, so only a second enable tells a replay from an effect left
    // running.
    EXPECT_EQ(counter.enables, 2);
}

TEST(UIUpgrade, MoneyJustBelowTheCostLeavesTheButtonShownButNotPressable) {
    UpgradePanelScene s;
    // One short of the first price of 100; the purchase test covers the exact amount.
    s.Open(99, Type::Honey);
    EXPECT_TRUE(s.BuyButton().ActiveInHierarchy());
    EXPECT_FALSE(s.BuyInteractable());
    s.Tap(s.BuyButton());
    EXPECT_EQ(s.upgrades->GetUpgradeLevelByType(Type::Honey), 0);
    EXPECT_EQ(s.farm->Money(), 99);
}

TEST(UIUpgrade, CloseScalesThePanelAwayAndTurnsItsConfettiOff) {
    UpgradePanelScene s;
    s.Open(100, Type::Honey);
    s.Tap(s.BuyButton());
    platform::SceneObject& confetti = *s.panel->Parts().confettiFX[0].Get();
    ASSERT_TRUE(confetti.ActiveSelf());
    s.Tap(s.panel->Parts().closeButtons.at(0).Get()->GetSceneObject());
    EXPECT_TRUE(s.panel->GetSceneObject().ActiveSelf()) << "still scaling away";
    s.Seconds(0.3);
    EXPECT_FALSE(s.panel->GetSceneObject().ActiveSelf());
    // ActiveSelf reads the confetti's own flag, so a hidden parent panel alone would not satisfy
    // this.
    EXPECT_FALSE(confetti.ActiveSelf());
    EXPECT_EQ(s.panel->GetTransform().LocalScale(), glm::vec3(0.f));
}
