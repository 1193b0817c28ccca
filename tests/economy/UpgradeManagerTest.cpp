/*
 * Checks upgrade levels, their prices, the purchase itself and the texts and icons given to the
 * panel. The price, highest payable level and speed formulas are static and tested without a
 * scene, while the other tests start a scene and read levels from the progress data, which the
 * manager shares with the save. A purchase goes from the affordability check through the farm's
 * money to the stored level, then to the subscribers and the reported event.
 */
#include "EconomyTestScene.h"
#include "core/TextTablesScene.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <utility>

using namespace Agrimo;
using Agrimo::test::EconomyScene;
using Line = UpgradeManager::UpgradeType;

TEST(Upgrades, NewSaveGetsEveryKindAtLevelZeroAndBindsThePanel) {
    EconomyScene s;
    s.Start();
    const std::map<Type, std::int32_t> expected{{Type::Honey, 0}, {Type::Wheat, 0}, {Type::Chicken, 0},
                                                {Type::Apple, 0}, {Type::Tomato, 0}, {Type::Fish, 0},
                                                {Type::Cow, 0},   {Type::None, 0}};
    EXPECT_EQ(EconomyScene::Progress().upgradesData.upgradesData, expected);
    // The JSON is compared as text, so a renamed kind or a changed key order fails here even if
    // the map above still matches. The order is the map's key order.
    EXPECT_NE(EconomyScene::Save().ToText().find(
                  R"("upgradesData":{"Honey":0,"Wheat":0,"Chicken":0,"Apple":0,"Tomato":0,"Fish":0,"Cow":0,"None":0})"),
              std::string::npos);
    EXPECT_EQ(s.upgradePanel->GetUpgradeManager(), s.upgrades);
}

TEST(Upgrades, SavedLevelsAreKept) {
    EconomyScene s;
    // Only one kind is saved; a kind without an entry, such as Honey, reads as level 0 after the
    // start.
    EconomyScene::Progress().upgradesData.upgradesData = {{Type::Wheat, 3}};
    s.Start();
    EXPECT_EQ(s.upgrades->GetUpgradeLevelByType(Type::Wheat), 3);
    EXPECT_EQ(s.upgrades->GetUpgradeLevelByType(Type::Honey), 0);
    // The price depends on the level already owned: at level 3 it is the fourth wheat price in the
    // table below.
    EXPECT_EQ(s.upgrades->GetNextUpgradeCostByType(Type::Wheat), 2700);
}

TEST(Upgrades, CostOfTheFirstLevels) {
    const std::array<std::pair<Type, std::array<std::int64_t, 5>>, 7> table{{
        {Type::Honey, {100, 200, 500, 1200, 2700}},
        {Type::Wheat, {100, 400, 1000, 2700, 7300}},
        {Type::Chicken, {200, 500, 1800, 6000, 19900}},
        {Type::Apple, {200, 800, 3300, 13400, 54200}},
        {Type::Tomato, {200, 1200, 6000, 29700, 147300}},
        {Type::Fish, {300, 1800, 10900, 66200, 400300}},
        {Type::Cow, {400, 2700, 19900, 147300, 1088200}},
    }};
    for (const auto& [type, costs] : table) {
        for (int level = 0; level < 5; ++level) {
            EXPECT_EQ(UpgradeManager::CostOfNextLevel(type, level), costs[std::size_t(level)])
                << TypeName(type) << " level " << level;
        }
    }
}

// HighestPayableLevel() is the last level whose next price still lies below the largest 64-bit
// value. From the level after it the price stays at that maximum, even for the largest level
// number, where the formula must not overflow.
TEST(Upgrades, CostSaturatesPastTheHighestPayableLevelAndIsNeverPaid) {
    constexpr std::int64_t saturated = std::numeric_limits<std::int64_t>::max();
    for (Type type : {Type::Honey, Type::Fish, Type::Cow, Type::None}) {
        const std::int32_t top = UpgradeManager::HighestPayableLevel(type);
        EXPECT_GT(top, 10) << TypeName(type);
        EXPECT_GT(UpgradeManager::CostOfNextLevel(type, top), UpgradeManager::CostOfNextLevel(type, top - 1));
        EXPECT_LT(UpgradeManager::CostOfNextLevel(type, top), saturated) << TypeName(type);
        EXPECT_EQ(UpgradeManager::CostOfNextLevel(type, top + 1), saturated) << TypeName(type);
        EXPECT_EQ(UpgradeManager::CostOfNextLevel(type, std::numeric_limits<std::int32_t>::max()), saturated);
    }
    // Cow prices grow faster than honey prices, so they reach the limit at a lower level.
    EXPECT_GT(UpgradeManager::HighestPayableLevel(Type::Honey), UpgradeManager::HighestPayableLevel(Type::Cow));

    EconomyScene s;
    EconomyScene::Progress().upgradesData.upgradesData = {{Type::Cow, UpgradeManager::HighestPayableLevel(Type::Cow) + 1}};
    s.Start();
    // The money equals the saturated price, so comparing money with price alone would allow the
    // purchase. A saturated price has to be refused in its own right.
    s.farm->SetMoney(saturated);
    EXPECT_FALSE(s.upgrades->CanUpgrade(Type::Cow));
    s.upgrades->UpgradeByType(Type::Cow);
    EXPECT_EQ(s.farm->Money(), saturated);
}

TEST(Upgrades, PurchaseTakesExactlyTheCostRaisesTheLevelAndReportsIt) {
    EconomyScene s;
    s.Start();
    std::vector<std::pair<Type, int>> raised;
    s.upgrades->OnUpgrade.Subscribe([&](Type t, std::int32_t l) { raised.emplace_back(t, l); });
    // Exactly the price of the first honey level: having just enough is sufficient, and the money
    // ends at 0.
    s.farm->SetMoney(100);
    s.events->Clear();
    ASSERT_TRUE(s.upgrades->CanUpgrade(Type::Honey));
    s.upgrades->UpgradeByType(Type::Honey);
    EXPECT_EQ(s.farm->Money(), 0);
    EXPECT_EQ(s.upgrades->GetUpgradeLevelByType(Type::Honey), 1);
    EXPECT_EQ(EconomyScene::Progress().upgradesData.upgradesData.at(Type::Honey), 1);
    EXPECT_EQ(raised, (std::vector<std::pair<Type, int>>{{Type::Honey, 1}}));
    EXPECT_EQ(s.EventNames(), std::vector<std::string>{"Upgrade:Honey:lvl_1"});

    // Not enough money for the next level (200), and a kind missing from the list at any price.
    s.farm->SetMoney(199);
    EXPECT_FALSE(s.upgrades->CanUpgrade(Type::Honey));
    // UpgradeByType() applies the same conditions as CanUpgrade(), so a refused call changes
    // neither money nor level and raises no event.
    s.upgrades->UpgradeByType(Type::Honey);
    s.farm->SetMoney(1'000'000);
    // Apple's first level would cost only 200, so the refusal comes from the kind missing from the
    // list, not from the money.
    EXPECT_FALSE(s.upgrades->CanUpgrade(Type::Apple));
    s.upgrades->UpgradeByType(Type::Apple);
    EXPECT_EQ(s.farm->Money(), 1'000'000);
    EXPECT_EQ(s.upgrades->GetUpgradeLevelByType(Type::Honey), 1);
    EXPECT_EQ(s.upgrades->GetUpgradeLevelByType(Type::Apple), 0);
    EXPECT_EQ(raised.size(), 1u);
}

// Each level takes a tenth of the production time off, down to a floor of 1.5 s. From 3 s, level 4
// gives 3 - 4 * 0.3 = 1.8 and level 5 reaches the floor. From 8 s, level 8 still gives 1.6, while
// level 9 would give 0.8 and is held at 1.5.
TEST(Upgrades, SpeedValueShrinksToItsFloor) {
    struct Case {
        float productionTime;
        std::vector<float> values;  // levels 0, 1, 2, ...
    };
    for (const Case& c : {Case{3.f, {3.f, 2.7f, 2.4f, 2.1f, 1.8f, 1.5f, 1.5f, 1.5f}},
                          Case{8.f, {8.f, 7.2f, 6.4f, 5.6f, 4.8f, 4.f, 3.2f, 2.4f, 1.6f, 1.5f}}}) {
        for (std::size_t level = 0; level < c.values.size(); ++level) {
            EXPECT_FLOAT_EQ(UpgradeManager::SpeedValue(c.productionTime, int(level)), c.values[level])
                << c.productionTime << " s at level " << level;
        }
    }
}

TEST(Upgrades, PanelTextsAndIcons) {
    EconomyScene s;
    test::AddTexts(s.engine);
    s.Start();
    // Productivity is the level plus one. The strings are compared exactly, including spaces: the
    // current value has none after the icon, the next value has one, and for speed it is the other
    // way round.
    EXPECT_EQ(s.upgrades->GetCurrentValueByType(Type::Honey, Line::Productivity), "<sprite name=\"Honey\">1");
    EXPECT_EQ(s.upgrades->GetNextValueByType(Type::Honey, Line::Productivity), "<sprite name=\"Honey\"> 2");
    EXPECT_EQ(s.upgrades->GetCurrentValueByType(Type::Wheat, Line::Speed), " 3s");
    EXPECT_EQ(s.upgrades->GetNextValueByType(Type::Wheat, Line::Speed), "2.7s");
    // Written straight into the progress data: the manager looks the level up there on each call,
    // so the texts change without a purchase.
    EconomyScene::Progress().upgradesData.upgradesData[Type::Wheat] = 4;
    EXPECT_EQ(s.upgrades->GetCurrentValueByType(Type::Wheat, Line::Productivity), "<sprite name=\"Wheat\">5");
    EXPECT_EQ(s.upgrades->GetCurrentValueByType(Type::Wheat, Line::Speed), " 1.8s");
    EXPECT_EQ(s.upgrades->GetNextValueByType(Type::Wheat, Line::Speed), "1.5s");

    // A value that names neither line; texts and icons then come back empty instead of failing.
    const auto unknownLine = static_cast<Line>(2);
    EXPECT_EQ(s.upgrades->GetCurrentValueByType(Type::Honey, unknownLine), "");
    EXPECT_EQ(s.upgrades->GetNextValueByType(Type::Honey, unknownLine), "");
    EXPECT_EQ(s.upgrades->GetIconByType(Type::Honey, Line::Productivity), "HoneyProd");
    EXPECT_EQ(s.upgrades->GetIconByType(Type::Wheat, Line::Speed), "WheatSpeed");
    // Apple is missing from the upgrade list, so it has no icon to return.
    EXPECT_EQ(s.upgrades->GetIconByType(Type::Apple, Line::Speed), "");
    EXPECT_EQ(s.upgrades->GetIconByType(Type::Honey, unknownLine), "");
}

// The speed's unit is the player's language's: seconds read "秒" in Chinese.
TEST(Upgrades, SpeedTextsSpeakThePlayersLanguage) {
    EconomyScene s;
    test::AddTexts(s.engine, "zh");
    s.Start();
    // Only the unit changes with the language; the number and the leading space stay as in the
    // English text.
    EXPECT_EQ(s.upgrades->GetCurrentValueByType(Type::Wheat, Line::Speed), " 3秒");
    EXPECT_EQ(s.upgrades->GetNextValueByType(Type::Wheat, Line::Speed), "2.7秒");
}
