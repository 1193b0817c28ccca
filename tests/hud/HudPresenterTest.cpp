// The presenter shows what the rules raise while it lives, and neither it nor a claim it handed out
// reaches a manager or a widget that is gone.
#include "hud/HudPresenter.h"

#include "core/TextTablesScene.h"

#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/PlayEvents.h"
#include "economy/ExperienceManager.h"
#include "ui/UIItem.h"
#include "ui/UILevelUpPopup.h"
#include "ui/UIProgressBar.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Agrimo;

namespace {

// Members are built in the order they are declared, so the engine comes first and the objects
// below are made from it. The constructor then wires the presenter, loads the data and starts the
// farm.
struct Scene {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    Localization& texts = test::AddTexts(engine);
    ExperienceData data;
    FarmData farmData;
    PlayEvents* events = &engine.CreateObject("events").AddComponent<PlayEvents>();
    GameManager* gm = &engine.CreateObject("game").AddComponent<GameManager>();
    // The second number of an entry is the XP that level takes: 10 XP completes the first one,
    // after which the bar's maximum is 20.
    ExperienceManager* xp = &engine.CreateObject("xp").AddComponent<ExperienceManager>(
        std::vector<ExperienceLevel>{{50, 10, nullptr}, {0, 20, nullptr}, {0, 30, nullptr}, {0, 40, nullptr}});
    platform::SceneObject& ui = engine.CreateObject("ui");
    UIProgressBar* bar = &ui.AddComponent<UIProgressBar>(1.f);
    UILevelUpPopup* popup = &ui.AddComponent<UILevelUpPopup>();
    UIItem* counter = &ui.AddComponent<UIItem>();
    HudPresenter* presenter = nullptr;
    Farm* farm = nullptr;

    Scene() {
        HudPresenter::Authored a;
        a.experience = platform::Handle<ExperienceManager>(xp);
        a.progressBar = platform::Handle<UIProgressBar>(bar);
        a.levelUpPopup = platform::Handle<UILevelUpPopup>(popup);
        a.moneyCounter = platform::Handle<UIItem>(counter);
        // The presenter goes in before the data loads and the farm begins, so it is already in
        // place when those raise their events.
        presenter = &engine.CreateObject("presenter").AddComponent<HudPresenter>(a);
        xp->LoadData(data);
        Farm::Authored fa;
        fa.maxLevel = 4;
        farm = &engine.CreateObject("farm").AddComponent<Farm>(fa);
        farm->LoadData(farmData);
        gm->FarmBegin.Raise(*farm);
    }
};

}  // namespace

TEST(HudPresenter, ShowsTheRulesEventsUntilItIsGoneAndLeavesNoSubscriptionBehind) {
    Scene s;
    s.xp->AddXP(3);
    s.farm->AddMoney(7);
    ASSERT_EQ(s.bar->CurrentCount(), 3);
    const std::int64_t shownMoney = s.farm->ShownMoney();
    ASSERT_EQ(s.counter->Count(), shownMoney);

    // The step of zero seconds lets the engine carry out the removal before the counts are read,
    // without any time passing.
    s.engine.Destroy(*s.presenter);
    s.engine.Step(0.f);
    // The counts must be exactly zero, so a second listener to one of these events in Scene would
    // fail the test.
    EXPECT_EQ(s.xp->ProgressReset.SubscriberCount(), 0u);
    EXPECT_EQ(s.xp->XPShown.SubscriberCount(), 0u);
    EXPECT_EQ(s.xp->LevelReached.SubscriberCount(), 0u);
    EXPECT_EQ(s.xp->LastLevelReached.SubscriberCount(), 0u);
    EXPECT_EQ(s.events->MoneyShown.SubscriberCount(), 0u);

    // 3 + 4 = 7 XP stays under the 10 of the first level, so no level-up mixes into this part.
    s.xp->AddXP(4);
    s.farm->AddMoney(5);
    EXPECT_EQ(s.bar->CurrentCount(), 3) << "no presenter, no update";
    EXPECT_EQ(s.counter->Count(), shownMoney);
    // The farm's own amount still grows by 5; only the counter on screen stands still.
    EXPECT_EQ(s.farm->ShownMoney(), shownMoney + 5);
}

TEST(HudPresenter, ALevelUpShowsThePopupAndItsClaimDoesNothingOnceTheManagerIsGone) {
    Scene s;
    // Exactly 10 XP fills the first level, so reaching the limit is enough and it need not be
    // passed.
    s.xp->AddXP(10);
    ASSERT_TRUE(s.popup->IsShown());
    EXPECT_EQ(s.bar->LevelText(), "2");
    EXPECT_EQ(s.bar->MaxCount(), 20);
    const std::int64_t shown = s.farm->ShownMoney();

    // The manager goes while the popup is still open, so the claim outlives the object it would
    // ask for coins.
    s.engine.Destroy(s.xp->GetSceneObject());
    s.engine.Step(0.f);
    s.popup->Claim();
    // A whole second gives a delayed effect of the claim time to show up before the amount is
    // compared.
    s.engine.Step(1.f);
    EXPECT_EQ(s.farm->ShownMoney(), shown) << "the reward's coins come from the manager, which is gone";
}
