/*
 * Follows the level-up popup from opening to payout. Show fills in the texts and reward lines,
 * turns on the backdrop and confetti and scales the body in. Hide scales it out, and only at the
 * end of that is the popup turned off and the callback that pays the reward run. The tests
 * therefore step time to points before and after each scale, and the last one opens the popup
 * again in the middle of closing.
 */
#include "HudPanelsScene.h"

#include "ui/UILevelUpItem.h"
#include "ui/UILevelUpPopup.h"

#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

using namespace Agrimo;
using namespace Agrimo::test;

namespace {

// Reaches a reward line by index: 0 is the money line, 1 the unlocked land. The at() call throws
// if the popup has fewer lines.
const UILevelUpItem& Line(const UILevelUpPopup& popup, std::size_t i) { return *popup.Parts().items.at(i).Get(); }
std::string NameOf(const UILevelUpItem& line) { return line.Parts().nameText.Get()->Text(); }
std::string IconOf(const UILevelUpItem& line) { return line.Parts().icon.Get()->sprite; }

}  // namespace

TEST(UILevelUpPopup, ShowsLevelRewardAndUnlockedLandAndScalesIn) {
    struct Case {
        const char* name;
        int level;
        int reward;
        bool unlocks;
        const char* levelText;
        const char* rewardText;
    };
    // The label is one above the level passed in, so 4 reads "5" and 0 reads "1". The rewards lie
    // on both sides of the shortening: 1200 becomes "1.2k" while 30 is written in full.
    const Case cases[] = {
        {"level 4 unlocking wheat", 4, 1200, true, "5", "1.2k"},
        {"level 0 without a land", 0, 30, false, "1", "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudPanelsScene s;
        s.Start();
        UILevelUpPopup& popup = *s.hud->LevelUpPopup();
        ASSERT_FALSE(popup.GetSceneObject().ActiveSelf()) << "the popup starts hidden";
        ASSERT_FALSE(popup.Parts().confettiFx.Get()->ActiveInHierarchy());

        popup.Show(c.level, ExperienceLevel{c.reward, 100, c.unlocks ? s.wheatLand : nullptr}, [] {});
        EXPECT_TRUE(popup.GetSceneObject().ActiveInHierarchy());
        EXPECT_TRUE(popup.Parts().closeBackground.Get()->ActiveInHierarchy());
        EXPECT_TRUE(popup.Parts().confettiFx.Get()->ActiveInHierarchy());
        EXPECT_EQ(popup.Parts().levelText.Get()->Text(), c.levelText);
        EXPECT_EQ(NameOf(Line(popup, 0)), c.rewardText);
        EXPECT_EQ(IconOf(Line(popup, 0)), "Money");
        // The land line is turned off, not left blank, when the level unlocks nothing.
        EXPECT_EQ(Line(popup, 1).GetSceneObject().ActiveSelf(), c.unlocks);
        if (c.unlocks) {
            EXPECT_EQ(NameOf(Line(popup, 1)), "Wheat");
            EXPECT_EQ(IconOf(Line(popup, 1)), "WheatLandIcon");
        }

        platform::Transform& body = popup.Parts().layout.Get()->GetTransform();
        EXPECT_EQ(body.LocalScale(), glm::vec3(0.f));
        s.Seconds(0.1);
        EXPECT_GT(body.LocalScale().x, 0.f);
        // Together with the 0.1 s before it this makes 0.3 s, by which time the body must be at
        // exactly full size.
        s.Seconds(0.2);
        EXPECT_EQ(body.LocalScale(), glm::vec3(1.f));
    }
}

TEST(UILevelUpPopup, ClosingPaysTheLevelRewardOnceAfterTheScaleOut) {
    HudPanelsScene s;
    s.Start();
    UILevelUpPopup& popup = *s.hud->LevelUpPopup();
    s.xp->AddXP(10);  // level 1, reward 15
    ASSERT_TRUE(popup.GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(popup.Parts().levelText.Get()->Text(), "2");
    EXPECT_EQ(NameOf(Line(popup, 0)), "15");
    EXPECT_FALSE(Line(popup, 1).GetSceneObject().ActiveSelf());
    // Lets the scale-in end, so the taps below meet a body of full size.
    s.Seconds(0.3);

    s.Tap(*popup.Parts().layout.Get());
    EXPECT_TRUE(popup.Parts().closeBackground.Get()->ActiveSelf()) << "a tap on the body does not close";
    // The backdrop's corner, clear of the body.
    s.TapAt(platform::RectTransform::Of(*popup.Parts().closeBackground.Get()).ScreenRect().min + glm::vec2(40.f));
    EXPECT_FALSE(popup.Parts().closeBackground.Get()->ActiveSelf());
    EXPECT_FALSE(popup.Parts().confettiFx.Get()->ActiveSelf());
    EXPECT_TRUE(popup.GetSceneObject().ActiveSelf()) << "still scaling away";
    EXPECT_EQ(s.MoneyItemsInFlight(), 0u) << "nothing is paid before the popup is gone";

    s.Seconds(0.25);
    EXPECT_FALSE(popup.GetSceneObject().ActiveSelf());
    EXPECT_EQ(s.MoneyItemsInFlight(), 5u) << "15 flies as five items of 3";
    // The popup is already off and has paid. Another payment would bring the farm to 80 instead of
    // the 65 expected below.
    popup.Hide();  // a second close
    s.Seconds(2.0);
    EXPECT_EQ(s.MoneyItemsInFlight(), 0u);
    EXPECT_EQ(s.farm->Money(), 50 + 15);
    EXPECT_EQ(s.moneyCounter->Count(), 50 + 15);
}

TEST(UILevelUpPopup, ALevelUpWhileClosingPaysThePreviousRewardAndStaysOpen) {
    HudPanelsScene s;
    s.Start();
    UILevelUpPopup& popup = *s.hud->LevelUpPopup();
    int firstPaid = 0, secondPaid = 0;
    popup.Show(1, ExperienceLevel{15, 20, nullptr}, [&] { ++firstPaid; });
    s.Seconds(0.3);
    popup.Hide();
    // Short enough to stay inside the scale-out, which is why the first reward is still unpaid
    // when the next Show arrives. That Show has to settle it at once, or the first callback would
    // be lost.
    s.Seconds(0.1);
    popup.Show(2, ExperienceLevel{40, 30, s.wheatLand}, [&] { ++secondPaid; });
    EXPECT_EQ(firstPaid, 1);
    // Far longer than a whole scale-out, so a leftover end of the first closing would have hidden
    // the popup by now.
    s.Seconds(1.0);
    EXPECT_TRUE(popup.GetSceneObject().ActiveSelf()) << "the earlier closing must not hide the new popup";
    EXPECT_EQ(popup.Parts().levelText.Get()->Text(), "3");
    EXPECT_EQ(secondPaid, 0);
    popup.Hide();
    s.Seconds(0.3);
    EXPECT_EQ(firstPaid, 1);
    EXPECT_EQ(secondPaid, 1);
}
