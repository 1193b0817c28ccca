/*
 * Checks how added experience turns into levels, unlocked lands, rewards and HUD output. The
 * fixture builds a scene with just a progress bar and a level-up popup, which a HudPresenter joins
 * to the experience manager. A test first writes the saved experience into data, then calls
 * BeginFarm(), whose event gives the manager its level cap and refreshes the bar. From there
 * AddXP() drives everything, and the outcome is read from the manager, the widgets and the two
 * lists of recorded events.
 */
#include "economy/ExperienceManager.h"
#include "hud/HudPresenter.h"

#include "core/TextTablesScene.h"

#include "core/Farm.h"
#include "core/GameManager.h"
#include "ui/UILevelUpPopup.h"
#include "ui/UIManager.h"
#include "ui/UIProgressBar.h"

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace Agrimo;

namespace {

// The resource ids come from the land's id: "Wheat" yields "WheatRes" and "WheatRare", the names
// the tests expect back.
DioramaDataRef Land(const char* id) {
    DioramaData::Authored a;
    a.id = id;
    a.resourceData = std::make_shared<const ResourceData>(ResourceData::Authored{std::string(id) + "Res", 1, 1, "", nullptr});
    a.rareResourceData = std::make_shared<const ResourceData>(ResourceData::Authored{std::string(id) + "Rare", 2, 2, "", nullptr});
    return std::make_shared<const DioramaData>(std::move(a));
}

struct ExperienceFixture : ::testing::Test {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    Localization& texts = test::AddTexts(engine);
    DioramaDataRef honey = Land("Honey");
    DioramaDataRef wheat = Land("Wheat");
    // The manager keeps using this very object after LoadData(), which is why tests can assign new
    // values to it once SetUp() is done.
    ExperienceData data;
    FarmData farmData;
    GameManager* gm = nullptr;
    ExperienceManager* xp = nullptr;
    UIProgressBar* bar = nullptr;
    UILevelUpPopup* popup = nullptr;
    Farm* farm = nullptr;
    std::vector<int> levelUps;
    std::vector<std::string> unlocks;

    void SetUp() override {
        auto& ui = engine.CreateObject("ui");
        bar = &ui.AddComponent<UIProgressBar>(1.f);
        popup = &ui.AddComponent<UILevelUpPopup>();
        UIManager::Authored a;
        a.progressBar = platform::Handle<UIProgressBar>(bar);
        a.levelUpPopup = platform::Handle<UILevelUpPopup>(popup);
        ui.AddComponent<UIManager>(std::move(a));
        gm = &engine.CreateObject("game").AddComponent<GameManager>();
        // Indexed by level: reward for reaching it, experience to leave it, land it unlocks.
        // Leaving level 1 takes 100, and arriving at level 2 pays 23.
        std::vector<ExperienceLevel> levels{{0, 10, honey}, {20, 100, nullptr}, {23, 50, nullptr},
                                            {7, 40, wheat},  {250, 60, nullptr}, {0, 70, nullptr}};
        xp = &engine.CreateObject("xp").AddComponent<ExperienceManager>(std::move(levels));
        HudPresenter::Authored shown;
        shown.experience = platform::Handle<ExperienceManager>(xp);
        shown.progressBar = platform::Handle<UIProgressBar>(bar);
        shown.levelUpPopup = platform::Handle<UILevelUpPopup>(popup);
        ui.AddComponent<HudPresenter>(shown);
        xp->LoadData(data);
        // Subscribed after LoadData(), so the lists hold only what the tests themselves cause.
        xp->OnLevelUp.Subscribe([this](int l) { levelUps.push_back(l); });
        xp->UnlockedDiorama.Subscribe([this](const DioramaData& d) { unlocks.push_back(d.ID()); });
    }

    // A farm with this cap, announced the way a farm load does it.
    void BeginFarm(int maxLevel) {
        // The cap counts levels from one while the manager counts from zero: with a cap of 5 the
        // last level is 4.
        Farm::Authored fa;
        fa.maxLevel = maxLevel;
        farm = &engine.CreateObject("farm").AddComponent<Farm>(fa);
        // The record goes in before the event, so listeners meet a farm that is already loaded.
        farm->LoadData(farmData);
        gm->FarmBegin.Raise(*farm);
    }
};

}  // namespace

TEST_F(ExperienceFixture, Experience_FarmBeginSetsCapAndBar) {
    data = {30, 1};
    BeginFarm(5);
    EXPECT_EQ(xp->CurrentMaxLevel(), 5);
    EXPECT_EQ(bar->MaxCount(), 100);
    EXPECT_EQ(bar->CurrentCount(), 30);
    // The bar shows the level plus one, so stored level 1 reads "2".
    EXPECT_EQ(bar->LevelText(), "2");
    EXPECT_EQ(bar->ProgressText(), "30 / 100");
}

TEST_F(ExperienceFixture, Experience_LevelUpCarriesSurplusShowsPopupAndPaysOnClaim) {
    data = {90, 1};
    BeginFarm(5);
    // 90 + 30 = 120 passes the 100 of level 1, and the surplus of 20 is carried into level 2.
    xp->AddXP(30);
    EXPECT_EQ(xp->CurrentLevel(), 2);
    EXPECT_EQ(xp->CurrentXP(), 20);
    EXPECT_EQ(levelUps, std::vector<int>{2});
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->ShownLevel(), 2);
    EXPECT_EQ(popup->ShownReward(), 23);
    EXPECT_EQ(bar->MaxCount(), 50);
    EXPECT_EQ(bar->CurrentCount(), 20);
    EXPECT_EQ(bar->LevelText(), "3");
    popup->Claim();
    // A fresh farm record starts with 50 money; 23 is the reward of the level reached, not of the
    // one left.
    EXPECT_EQ(farm->Money(), 50 + 23);
}

TEST_F(ExperienceFixture, Experience_ReachingTheFarmsLastLevelStopsWithoutPopup) {
    data = {0, 3};
    BeginFarm(5);
    // Exactly the 40 that level 3 asks for. The level event is still raised at the last level,
    // only the popup is left out.
    xp->AddXP(40);
    EXPECT_EQ(xp->CurrentLevel(), 4);
    EXPECT_EQ(xp->CurrentXP(), 0);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(bar->ProgressText(), "Max Level");
    EXPECT_EQ(bar->LevelText(), "5");
    EXPECT_TRUE(xp->IsMaxLevel());
    xp->AddXP(1000);  // no experience at the last level
    EXPECT_EQ(xp->CurrentLevel(), 4);
    EXPECT_EQ(xp->CurrentXP(), 0);
    EXPECT_EQ(levelUps, std::vector<int>{4});
}

TEST_F(ExperienceFixture, Experience_SurplusLevelsUpOncePerCallAndUnlocksFollowTheLevel) {
    BeginFarm(6);
    xp->AddXP(500);  // far past level 0's target: one level per call
    EXPECT_EQ(xp->CurrentLevel(), 1);
    EXPECT_EQ(xp->CurrentXP(), 490);
    // Adding nothing still runs the level check on the surplus: 490 - 100 = 390 at level 2, then
    // 390 - 50 = 340 at level 3.
    xp->AddXP(0);
    xp->AddXP(0);
    EXPECT_EQ(xp->CurrentLevel(), 3);
    // Honey is missing because its land belongs to the starting level, which is never reached by a
    // level-up here.
    EXPECT_EQ(unlocks, std::vector<std::string>{"Wheat"});
    EXPECT_TRUE(xp->IsLandUnlocked(*wheat));
    EXPECT_EQ(xp->GetLevelToUnlockLand(*wheat), 3);
    // A land that no level unlocks gives 0.
    EXPECT_EQ(xp->GetLevelToUnlockLand(*Land("Cow")), 0);
    auto base = xp->GetAvailableBaseResources();
    ASSERT_EQ(base.size(), 2u);
    EXPECT_EQ(base[0]->ID(), "HoneyRes");
    EXPECT_EQ(base[1]->ID(), "WheatRes");
    EXPECT_EQ(xp->GetAvailableRareResources()[1]->ID(), "WheatRare");
}

TEST_F(ExperienceFixture, Experience_WheatIsLockedBelowItsLevel) {
    data = {0, 2};
    BeginFarm(6);
    EXPECT_TRUE(xp->IsLandUnlocked(*honey));
    EXPECT_FALSE(xp->IsLandUnlocked(*wheat));
}

// A fifth of the reward is rounded down and the rest becomes a sixth part: 23 gives five 4s and a
// 3. When nothing is left over there is no sixth part, as with 250. The small reward 7 is split
// into ones, while 10 already goes into five 2s. Zero and negative rewards give no parts.
TEST(ExperienceReward, SplitsIntoFifthsPlusRestOrSingleUnits) {
    using V = std::vector<std::int64_t>;
    EXPECT_EQ(ExperienceManager::SplitReward(23), (V{4, 4, 4, 4, 4, 3}));
    EXPECT_EQ(ExperienceManager::SplitReward(7), V(7, 1));
    EXPECT_EQ(ExperienceManager::SplitReward(250), V(5, 50));
    EXPECT_EQ(ExperienceManager::SplitReward(10), V(5, 2));
    EXPECT_TRUE(ExperienceManager::SplitReward(0).empty());
    EXPECT_TRUE(ExperienceManager::SplitReward(-3).empty());
}

TEST_F(ExperienceFixture, Experience_AddingToExtremeSavedExperienceSaturates) {
    struct Case {
        std::int32_t saved;
        std::int32_t added;
        std::int32_t level;
        std::int32_t xp;
    };
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    // The sum is held within the int range and never stored below zero. -5 + 8 = 3 stays under
    // level 0's target of 10, while min + max = -1 becomes 0. The last sum stops at max, and the
    // level-up then takes 10 from it.
    const Case cases[] = {
        {-5, 8, 0, 3},
        {min, max, 0, 0},
        {-1, min, 0, 0},
        {max - 1, max, 1, max - 10},
    };
    for (const Case& c : cases) {
        // One manager serves all the cases, so both level and experience are overwritten before
        // each new farm begins.
        data = {c.saved, 0};
        BeginFarm(6);
        xp->AddXP(c.added);
        EXPECT_EQ(xp->CurrentLevel(), c.level) << c.saved << " + " << c.added;
        EXPECT_EQ(xp->CurrentXP(), c.xp) << c.saved << " + " << c.added;
    }
}
