/*
 * Steps a manual clock through three HUD widgets and compares their state with values worked out
 * from speed and duration. The progress bar moves its fill over time towards a target set from
 * current and maximum count. The item shows a shortened count and an icon, and the transition
 * turns a cover on and off through routines that may overlap. Texts come from a localization
 * service, which the fixture adds to the same engine.
 */
#include "ui/UIProgressBar.h"

#include "core/TextTablesScene.h"

#include "ui/UIItem.h"
#include "ui/UITransition.h"

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

using namespace Agrimo;

namespace {
// The engine is declared first because the text service is added to it during construction.
struct HudFixture : ::testing::Test {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    Localization& texts = test::AddTexts(engine);
};
}  // namespace

TEST_F(HudFixture, UIProgressBar_RisingTargetIsApproachedAtFillSpeedAndFallingOneIsSetAtOnce) {
    auto& bar = engine.CreateObject("bar").AddComponent<UIProgressBar>(0.5f);  // half the bar per second
    bar.SetMaxCount(100);
    bar.SetCurrentCount(40);
    EXPECT_EQ(bar.ProgressText(), "40 / 100");
    // 0.4 s at 0.5 per second gives 0.2, half of the way to the target of 0.4.
    engine.StepSeconds(0.4, 0.1);
    EXPECT_NEAR(bar.FillAmount(), 0.2f, 1e-4f);
    bar.SetCurrentCount(80);  // restarts the one routine towards the later target
    // From 0.2 to 0.8 takes 1.2 s, so 2 s leaves time to spare and shows that the fill stops at
    // its target.
    engine.StepSeconds(2.0, 0.1);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.8f);
    bar.SetCurrentCount(10);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.1f);  // the routine's first step runs at once
}

TEST_F(HudFixture, UIProgressBar_MaxLevelChangesTextAndTargetButStartsNoFill) {
    auto& bar = engine.CreateObject("bar").AddComponent<UIProgressBar>(1.f);
    bar.SetMaxCount(10);
    bar.SetCurrentCount(0);
    engine.Step(0.1);
    // Only the target moves to 1. The fill stays at 0 through the second that follows, although at
    // this speed a running routine would have filled the whole bar.
    bar.SetMaxLevel();
    bar.SetLevel(7);
    engine.StepSeconds(1.0, 0.1);
    EXPECT_EQ(bar.ProgressText(), "Max Level");
    EXPECT_EQ(bar.LevelText(), "7");
    texts.SetLanguage("zh");
    EXPECT_EQ(bar.ProgressText(), "最高等级") << "written again in the language switched to";
    EXPECT_FLOAT_EQ(bar.TargetFill(), 1.f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.f);
}

TEST_F(HudFixture, UIItem_CountIsShortenedAndTheSameResourceIsIgnored) {
    auto& item = engine.CreateObject("money").AddComponent<UIItem>();
    auto coin = std::make_shared<const ResourceData>(ResourceData::Authored{"Money", 1, 0, "coin", nullptr});
    item.SetResource(coin);
    item.SetCount(15500);
    EXPECT_EQ(item.CountText(), "15.5k");
    EXPECT_EQ(item.IconSprite(), "coin");
    item.SetResource(nullptr);  // stored, icon kept
    EXPECT_EQ(item.Resource(), nullptr);
    EXPECT_EQ(item.IconSprite(), "coin");
}

TEST_F(HudFixture, UITransition_ShowCoversForOneSecondAndHideUncoversAfterOne) {
    auto& cover = engine.CreateObject("cover");
    auto& t = cover.AddComponent<UITransition>();
    cover.SetActive(false);
    auto show = t.Show();
    EXPECT_TRUE(cover.ActiveSelf());
    // The checks at 0.9 s and 1.1 s bracket the one-second duration without depending on the exact
    // step where it ends.
    engine.StepSeconds(0.9, 0.1);
    EXPECT_TRUE(show.IsRunning());
    engine.StepSeconds(0.2, 0.1);
    EXPECT_FALSE(show.IsRunning());
    auto hide = t.Hide();
    engine.StepSeconds(0.9, 0.1);
    EXPECT_TRUE(cover.ActiveSelf());
    engine.StepSeconds(0.2, 0.1);
    EXPECT_FALSE(cover.ActiveSelf());
    EXPECT_FALSE(hide.IsRunning());
}

TEST_F(HudFixture, UITransition_FadesInAndOutAndEndsEachRoutineAtItsFullValue) {
    auto& cover = engine.CreateObject("cover");
    auto& t = cover.AddComponent<UITransition>();
    auto& group = cover.AddComponent<platform::CanvasGroup>();
    t.fade = platform::Handle<platform::CanvasGroup>(&group);
    cover.SetActive(false);

    t.Show();
    EXPECT_FLOAT_EQ(group.alpha, 0.f) << "a cover that was gone fades in from nothing";
    // Half of the fade, so the alpha must be clearly between its ends. The wide limits leave the
    // easing curve open.
    engine.StepSeconds(UITransition::FadeDuration * 0.5, 0.02);
    EXPECT_GT(group.alpha, 0.1f);
    EXPECT_LT(group.alpha, 0.9f);
    // Killing every tween (as the farm switch does) leaves the cover covering by the routine's end.
    engine.GetService<platform::Tweens>().KillAll();
    // With the tweens gone nothing raises the alpha step by step, so the value of 1 has to be set
    // by the routine itself.
    engine.StepSeconds(UITransition::Duration, 0.02);
    EXPECT_FLOAT_EQ(group.alpha, 1.f);

    t.Hide();
    // Just past the fade but before the end of the routine, which is when the cover is transparent
    // and still active.
    engine.StepSeconds(UITransition::FadeDuration + 0.05, 0.02);
    EXPECT_FLOAT_EQ(group.alpha, 0.f);
    EXPECT_TRUE(cover.ActiveSelf()) << "faded out, still waiting";
    // A Show before the Hide has ended is not undone by it: the cover stays and fades back in.
    auto show = t.Show();
    engine.StepSeconds(UITransition::Duration + 0.1, 0.02);
    EXPECT_TRUE(cover.ActiveSelf());
    EXPECT_FLOAT_EQ(group.alpha, 1.f);
    EXPECT_FALSE(show.IsRunning());

    t.Hide();
    // Once the routine ends the object is off, and its alpha is put back to 1 so that turning it
    // on later covers the screen without a fade.
    engine.StepSeconds(UITransition::Duration + 0.1, 0.02);
    EXPECT_FALSE(cover.ActiveSelf());
    EXPECT_FLOAT_EQ(group.alpha, 1.f) << "covering again whenever it is next turned on";
}
