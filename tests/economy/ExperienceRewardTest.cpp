/*
 * Follows a level-up reward from the moment it is booked to the moment its coins reach the money
 * counter. AddXP() raises the farm's Money() as soon as the level is reached, while ShownMoney()
 * and the counter stay behind. Claim() on the popup sends the coins off, and stepping the engine
 * lets them land and raise the shown amount one by one. The tests compare these two amounts at
 * each stage to prove that a reward is neither lost nor paid twice.
 */
#include "content/Templates.h"
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "core/GameResources.h"
#include "core/PlayEvents.h"
#include "economy/ExperienceManager.h"
#include "hud/HudPresenter.h"
#include "grid/GridManager.h"
#include "ui/UIItem.h"
#include "ui/UILevelUpPopup.h"
#include "ui/UIManager.h"
#include "ui/UIProgressBar.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/pool/ObjectPool.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Agrimo;

namespace {

// A level-up whose reward is claimed: the money flies from the farm's grid centre to the money counter.
struct RewardScene : ::testing::Test {
    platform::Engine engine{std::make_unique<platform::ManualClock>(), 3};
    // Also the key for the pool: the number of coins in flight is the number of instances of this
    // template in use.
    platform::TemplateRef moneyItem = Templates::FlyingItem({"Money", 1, 0, "money"});
    ExperienceData data;
    FarmData farmData;
    Farm* farm = nullptr;
    ExperienceManager* xp = nullptr;
    UILevelUpPopup* popup = nullptr;
    UIItem* counter = nullptr;
    platform::SceneObject* icon = nullptr;
    platform::SceneObject* gridCentre = nullptr;
    // The shown money after each change, so the difference between neighbours is the value of one
    // coin.
    std::vector<std::int64_t> balances;

    void SetUp() override {
        // The game manager hands the farm the live container's record: a fresh one, whatever ran before.
        Corvel::SaveManager::saveContainer = Corvel::SaveContainer{};
        GameResources::Authored r;
        r.moneyData = std::make_shared<const ResourceData>(ResourceData::Authored{"Money", 1, 0, "money", moneyItem});
        engine.CreateObject("resources").AddComponent<GameResources>(r);
        auto& ui = engine.CreateObject("ui");
        auto& counterObject = engine.CreateObject("money", &ui);
        counter = &counterObject.AddComponent<UIItem>();
        icon = &engine.CreateObject("icon", &counterObject);
        // Some 12 units from the grid centre at (3, 0, 4), which keeps the two ends of the flight
        // apart.
        icon->GetTransform().SetPosition({-6.f, 0.f, 12.f});
        counter->icon = platform::Handle<platform::Image>(&icon->AddComponent<platform::Image>());
        popup = &ui.AddComponent<UILevelUpPopup>();
        UIManager::Authored a;
        a.moneyItem = platform::Handle<UIItem>(counter);
        a.levelUpPopup = platform::Handle<UILevelUpPopup>(popup);
        ui.AddComponent<UIManager>(std::move(a));
        engine.CreateObject("events").AddComponent<PlayEvents>();
        GameManager::Authored game;
        game.moneyCounter = platform::Handle<ItemTarget>(counter);
        engine.CreateObject("game").AddComponent<GameManager>(game);
        // Leaving level 0 takes 10 experience and pays 23; leaving level 1 takes 100 and pays 7.
        xp = &engine.CreateObject("xp").AddComponent<ExperienceManager>(
            std::vector<ExperienceLevel>{{0, 10, nullptr}, {23, 100, nullptr}, {7, 100, nullptr}, {0, 100, nullptr}});
        HudPresenter::Authored shown;
        shown.experience = platform::Handle<ExperienceManager>(xp);
        shown.levelUpPopup = platform::Handle<UILevelUpPopup>(popup);
        shown.moneyCounter = platform::Handle<UIItem>(counter);
        ui.AddComponent<HudPresenter>(shown);
        xp->LoadData(data);

        auto farmTemplate = platform::MakeTemplate("farm", [this](platform::SceneObject& root) {
            Farm::Authored fa;
            // High enough that levels 1 and 2 lie below the last one, where no popup would open.
            fa.maxLevel = 5;
            root.AddComponent<Farm>(fa);
            auto& grid = root.AddComponent<GridManager>();
            gridCentre = &engine.CreateObject("centre", &root);
            gridCentre->GetTransform().SetPosition({3.f, 0.f, 4.f});
            grid.gridMesh = gridCentre->GetHandle();
            grid.numberOfColumns = 2;
            grid.numberOfRows = 2;
        });
        farm = engine.Instantiate(farmTemplate).GetComponent<Farm>();
        farm->LoadData(farmData);
        GameManager::Instance()->FarmBegin.Raise(*farm);
        // Subscribed once the record is loaded, so the starting 50 is not in the list and the
        // first entry is the first coin.
        farm->MoneyChanged.Subscribe([this] { balances.push_back(farm->ShownMoney()); });
        engine.Step(0.02);
    }
};

}  // namespace

TEST_F(RewardScene, Experience_RewardIsBookedAtTheLevelAndItsCoinsCountUpFromTheGridCentre) {
    xp->AddXP(10);
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(farm->Money(), 50 + 23) << "the reward is booked when the level is reached";
    EXPECT_EQ(counter->Count(), 50) << "the counter waits for the coins";
    popup->Claim();
    auto& pool = engine.GetService<platform::ObjectPool>();
    EXPECT_EQ(pool.InUseCount(moneyItem), 6u) << "23 flies as five items of 4 and one of 3";
    // Too short for any coin to land: the shown money lags behind while the booked money is
    // already complete.
    engine.StepSeconds(0.3, 0.02);
    EXPECT_EQ(farm->ShownMoney(), 50);
    EXPECT_EQ(farm->Money(), 50 + 23);

    engine.StepSeconds(1.5, 0.02);
    EXPECT_EQ(pool.InUseCount(moneyItem), 0u);
    EXPECT_EQ(farm->Money(), 50 + 23);
    EXPECT_EQ(counter->Count(), 50 + 23);
    std::vector<std::int64_t> paid;
    // The first balance is compared with the starting 50, the others with the one before. Balances
    // of 54 and 58 would give two coins of 4.
    for (std::size_t i = 0; i < balances.size(); ++i) paid.push_back(balances[i] - (i ? balances[i - 1] : 50));
    // Sorted because the order in which the coins land does not matter, only their values.
    std::sort(paid.begin(), paid.end());
    EXPECT_EQ(paid, (std::vector<std::int64_t>{3, 4, 4, 4, 4, 4}));
}

TEST_F(RewardScene, Experience_ALevelUpWhileThePopupIsOpenLosesNoReward) {
    xp->AddXP(10);
    ASSERT_TRUE(popup->IsShown());
    ASSERT_EQ(popup->ShownLevel(), 1);
    // Exactly the target of level 1, so level 2 is reached while the reward of level 1 is still
    // unclaimed.
    xp->AddXP(100);  // items still arriving after the popup opened
    ASSERT_EQ(xp->CurrentLevel(), 2);
    EXPECT_EQ(popup->ShownLevel(), 2);
    EXPECT_EQ(farm->Money(), 50 + 23 + 7) << "both rewards are booked as their levels are reached";
    engine.StepSeconds(2.0, 0.02);
    // Nobody has pressed Claim() yet: when the popup moves on to level 2, the 23 of level 1 are
    // sent off by themselves, and only the 7 still wait.
    EXPECT_EQ(farm->ShownMoney(), 50 + 23) << "the level the popup showed before flies in when it moves on";
    popup->Claim();
    engine.StepSeconds(2.0, 0.02);
    EXPECT_EQ(farm->ShownMoney(), 50 + 23 + 7);
    // A second claim with nothing left to pay must change neither amount.
    popup->Claim();
    engine.StepSeconds(2.0, 0.02);
    EXPECT_EQ(farm->Money(), 50 + 23 + 7) << "each reward once";
    EXPECT_EQ(farm->ShownMoney(), 50 + 23 + 7);
}
