// Stored saves that are damaged, hostile or written by the released game, loaded through the game's own start.
#include "GameSession.h"

#include "core/GameResources.h"
#include "core/LandKinds.h"
#include "core/SaveContainer.h"
#include "economy/RequestManager.h"
#include "economy/UpgradeManager.h"
#include "ui/UIRequests.h"

#include <fmt/format.h>

#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace scenario {
namespace {

// Starts the real game from stored text that is broken, out of range or very large and checks what
// survives. A case pairs a builder of the save text with a check on the running session. The
// parameterised test puts the text under the save key, boots, and expects a playable farm plus an
// exact copy of the text under the damaged key. It then saves, restarts and saves again, and the
// two saves must match. A last test takes the opposite case, a sound save file that has to pass
// through unchanged and leave nothing aside.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(AGRIMO_TEST_FIXTURES_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `count` copies of one grid record, as a JSON list body.
std::string Records(int count, const std::function<std::string(int)>& record) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        // The comma goes before each record but the first, so the list has no trailing comma and a
        // count of 0 gives an empty body.
        if (i) out += ',';
        out += record(i);
    }
    return out;
}

// The progression is pasted in as raw text and not parsed here, so its braces have to balance in
// the caller's literal.
std::string SaveWithProgression(const std::string& progression) {
    return R"({"appVersion":"0.4","progression":)" + progression + "}";
}

struct Session : GameSession {
    // Puts the raw text in the store without passing it through SaveContainer, which could not
    // write most of these values. A running engine has its store flushed and copied first, so
    // other keys stay and just the save key is replaced.
    void StartWithText(const std::string& text) {
        if (engine) {
            store->Flush();
            persisted = store->Persisted();
            engine.reset();
        }
        persisted[std::string(Corvel::SaveManager::PlayerPrefKey)] = text;
        Start();
    }
    int OpenRequestCards() {
        int n = 0;
        for (int slot = 0; slot < RequestManager::MaxNumberOfRequestAtSameTime; ++slot) {
            n += Hud().UIRequests()->Has(slot) ? 1 : 0;
        }
        return n;
    }
    // Counts grid records in the save container across all farms, while PlacedObjects sees the
    // live grid of the current farm. A record dropped from the grid but left in the container
    // would be written out again, and shows up here.
    std::size_t SavedPieces() const {
        const auto& farms = Corvel::SaveManager::saveContainer.progression.farmsData;
        std::size_t n = 0;
        for (const auto& f : farms) n += f.gridData.GridObjectDatas.size();
        return n;
    }
};

// The text is a function, so the cases with 50000 records build their strings when they run and
// not while the table is initialised. The check gets the session after the load.
struct Hostile {
    const char* name;
    std::function<std::string()> text;
    std::function<void(Session&)> check;
};

// Names the case in a failure message instead of printing its bytes.
void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

// The ceilings that oversized input is expected to stop at: 32 bits for stock counts, 64 bits for
// money.
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t Max64 = std::numeric_limits<std::int64_t>::max();

// The names become part of the test names, so they must be unique and made of letters and digits.
const Hostile Cases[] = {
    {"NegativeValues",
     [] {
         return SaveWithProgression(
             R"({"onBoardingStep":-1,"currentFarmIndex":-4,"experienceData":{"currentXP":-5,"currentLevel":-2},)"
             R"("upgradesData":{"upgradesData":{"Honey":-3}},"inventoryData":{"resources":[{"id":"Honey","count":-7}],)"
             R"("farmObjects":[{"id":"HoneyLand","type":0,"count":-2}]},)"
             R"("farmsData":[{"money":-1000000,"requestsData":{"nextRequestIndex":-9,"createdRequests":[)"
             R"({"requests":[{"resourceId":"Honey","count":-5}],"isVip":false,"index":0}]}}]})");
     },
     [](Session& s) {
         EXPECT_EQ(s.CurrentFarm().Index(), 0);
         EXPECT_EQ(s.CurrentFarm().Money(), 0);
         EXPECT_EQ(s.Experience().CurrentXP(), 0);
         EXPECT_EQ(s.Experience().CurrentLevel(), 0);
         EXPECT_EQ(s.Stock().GetResourceCountById("Honey"), 0);
         EXPECT_EQ(s.Stock().GetLandCountById("HoneyLand"), 0);
         EXPECT_EQ(s.Game().GetUpgradeManager()->GetUpgradeLevelByType(Type::Honey), 0);
         // A level of -3 taken as it stands would feed the cost formula a negative step; read as 0
         // it still gives a price above zero.
         EXPECT_GT(s.Game().GetUpgradeManager()->GetNextUpgradeCostByType(Type::Honey), 0);
         // Shows that the counter really starts from 0: had the -5 been kept inside, adding 1
         // would give -4.
         s.Experience().AddXP(1);
         EXPECT_EQ(s.Experience().CurrentXP(), 1);
     }},
    {"HugeValues",
     [] {
         // These numbers do not fit their fields: 3e9 is above 2147483647 and 9.3e18 is above the
         // 64-bit maximum of about 9.22e18. Casting such a double straight to an integer is
         // undefined in C++, so the range has to be settled before the conversion.
         return SaveWithProgression(
             R"({"onBoardingStep":2000000000,"currentFarmIndex":2000000000,)"
             R"("experienceData":{"currentXP":1e12,"currentLevel":3000000000},)"
             R"("upgradesData":{"upgradesData":{"Honey":1000000,"Wheat":2147483647,"Chicken":40,"Apple":40,)"
             R"("Tomato":40,"Fish":40,"Cow":40,"None":99999999999}},)"
             R"("inventoryData":{"resources":[{"id":"Honey","count":3e9}],"farmObjects":[{"id":"HoneyLand","type":0,"count":1e30}]},)"
             R"("farmsData":[{"money":9.3e18,"requestsData":{"nextRequestIndex":2147483647}},{"money":1e300}]})");
     },
     [](Session& s) {
         EXPECT_EQ(s.CurrentFarm().Index(), 1) << "the last farm the save has progress for";
         // The current farm is the second record, so the value being limited here is its 1e300 and
         // not the 9.3e18 of the first.
         EXPECT_EQ(s.CurrentFarm().Money(), Max64);
         EXPECT_EQ(s.Stock().GetResourceCountById("Honey"), Max32);
         EXPECT_EQ(s.Stock().GetLandCountById("HoneyLand"), Max32);
         UpgradeManager& upgrades = *s.Game().GetUpgradeManager();
         for (const LandKind& kind : LandKinds::All()) {
             if (kind.type == Type::None) continue;
             const Type t = kind.type;
             // The two checks belong together: a level such as 1000000 has to come down to the
             // highest payable one, and the price of the next step must still be a positive number
             // there.
             EXPECT_LE(upgrades.GetUpgradeLevelByType(t), UpgradeManager::HighestPayableLevel(t)) << TypeName(t);
             EXPECT_GT(upgrades.GetNextUpgradeCostByType(t), 0) << TypeName(t);
         }
         // Adding to a full stock must stay at the limit. Max32 + Max32 is 4294967294, which would
         // read as -2 in 32 bits; the money below meets the same edge in 64 bits.
         s.Stock().AddResource(*GameResources::Instance()->GetResourceById("Honey"), Max32);
         EXPECT_EQ(s.Stock().GetResourceCountById("Honey"), Max32);
         s.CurrentFarm().AddMoney(Max64);
         EXPECT_EQ(s.CurrentFarm().Money(), Max64);
     }},
    {"WrongTypes",
     [] {
         // Writes its own outer object instead of using SaveWithProgression, because isFirstLaunch
         // and settings are mistyped too and sit outside the progression.
         return R"({"appVersion":"0.4","isFirstLaunch":"no","settings":[],"progression":{"onBoardingStep":"5",)"
                R"("currentFarmIndex":{},"surveyShown":1,"experienceData":{"currentXP":"9","currentLevel":[1]},)"
                R"("upgradesData":{"upgradesData":[1,2]},"inventoryData":{"resources":{"id":"Honey"},"farmObjects":[7,"x"]},)"
                R"("farmsData":[{"money":"50","gridData":{"GridObjectDatas":[{"X":"1","Y":0,"Type":0},{"X":2,"Y":2,"Type":0}],)"
                R"("gridProgressionData":{"gridExpansionsData":[{"isUnlocked":"yes"},{"isUnlocked":true}]}},)"
                R"("requestsData":{"createdRequests":"none"}},true]}})";
     },
     [](Session& s) {
         EXPECT_EQ(s.CurrentFarm().Index(), 0);
         EXPECT_EQ(s.CurrentFarm().Money(), 50);
         EXPECT_EQ(s.Grid().PlacedObjects().size(), 1u) << "the sound grid record loads, the mistyped one is dropped";
         EXPECT_NE(s.PieceOn(2, 2), nullptr);
         const auto& expansions =
             Corvel::SaveManager::saveContainer.progression.farmsData[0].gridData.gridProgressionData.gridExpansionsData;
         // Expansions are matched by position. The record with "yes" must stay in the list as
         // locked; dropping it would move the unlocked second record to index 0 and open the wrong
         // expansion.
         ASSERT_GE(expansions.size(), 2u);
         EXPECT_FALSE(expansions[0].isUnlocked);
         EXPECT_TRUE(expansions[1].isUnlocked);
     }},
    {"UnknownIds",
     [] {
         return SaveWithProgression(
             R"({"onBoardingStep":5,"inventoryData":{"resources":[{"id":"Dragonfruit","count":5},{"id":"Honey","count":6}],)"
             R"("farmObjects":[{"id":"MoonLand","type":3,"count":2}]},)"
             R"("farmsData":[{"gridData":{"GridObjectDatas":[{"X":1,"Y":1,"Type":7},{"X":2,"Y":1,"Type":0}]},)"
             R"("requestsData":{"createdRequests":[{"requests":[{"resourceId":"Nope","count":5}],"index":0},)"
             R"({"requests":[{"resourceId":"Honey","count":5}],"index":1}]}}]})");
     },
     [](Session& s) {
         EXPECT_EQ(s.Stock().GetResourceCountById("Honey"), 6);
         EXPECT_EQ(s.Grid().PlacedObjects().size(), 1u);
         // Two requests are in the text and one of them names a known resource, so the other cards
         // are filled in during the load.
         EXPECT_EQ(s.OpenRequestCards(), 4) << "the request for an unknown resource is replaced";
     }},
    {"FiftyThousandRecordsOnOneTile",
     [] {
         return SaveWithProgression(R"({"onBoardingStep":5,"farmsData":[{"gridData":{"GridObjectDatas":[)" +
                                    Records(50000, [](int) { return std::string(R"({"X":2,"Y":2,"Type":0})"); }) +
                                    "]}}]}");
     },
     [](Session& s) {
         EXPECT_EQ(s.Grid().PlacedObjects().size(), 1u);
         // The repeats must leave the container as well as the grid, or the next save would carry
         // all 50000 again.
         EXPECT_EQ(s.SavedPieces(), 1u);
     }},
    {"FiftyThousandRecordsOnDistinctTiles",
     [] {
         return SaveWithProgression(
             R"({"onBoardingStep":5,"farmsData":[{"gridData":{"GridObjectDatas":[)" +
             Records(50000, [](int i) { return fmt::format(R"({{"X":{},"Y":{},"Type":0}})", i % 250, i / 250); }) +
             "]}}]}");
     },
     [](Session& s) {
         const auto tiles = static_cast<std::size_t>(s.Grid().Columns() * s.Grid().Rows());
         EXPECT_LE(s.SavedPieces(), tiles);
         EXPECT_LE(s.Grid().PlacedObjects().size(), tiles);
         EXPECT_GT(s.Grid().PlacedObjects().size(), 0u);
     }},
    {"FiftyThousandFarmsAndExpansions",
     [] {
         const std::string expansions =
             Records(50000, [](int) { return std::string(R"({"isUnlocked":true})"); });
         return SaveWithProgression(R"({"onBoardingStep":5,"currentFarmIndex":49999,"farmsData":[)" +
                                    Records(50000, [&](int i) {
                                        // Only record 0 has content; the others are empty objects
                                        // that still count as farms.
                                        return i == 0 ? R"({"money":77,"gridData":{"gridProgressionData":{"gridExpansionsData":[)" +
                                                            expansions + "]}}}"
                                                      : std::string("{}");
                                    }) +
                                    "]}");
     },
     [](Session& s) {
         // Farm records beyond the farms go; an expansion list longer than the farm's is kept as it is.
         const auto& farms = Corvel::SaveManager::saveContainer.progression.farmsData;
         EXPECT_EQ(farms.size(), Content().farms.size());
         // Index 49999 is valid for the list in the text but not for the shortened one, so it has
         // to be limited against the farms that remain.
         EXPECT_EQ(s.CurrentFarm().Index(), static_cast<int>(Content().farms.size()) - 1);
         EXPECT_EQ(farms[0].money, 77);
         EXPECT_EQ(farms[0].gridData.gridProgressionData.gridExpansionsData.size(), 50000u);
     }},
};

// Session already derives from the gtest Test class through GameSession, so the parameter comes
// from WithParamInterface; TestWithParam would add a second Test base.
struct HostileSave : Session, ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileSave, LoadsWhatIsSoundAndKeepsTheOriginalAside) {
    const std::string text = GetParam().text();
    StartWithText(text);
    // This stops the test before the checks, which go straight to the current farm.
    ASSERT_NE(Agrimo::Farm::Current(), nullptr) << "a game is always loaded";
    EXPECT_EQ(store->Get(Corvel::SaveManager::DamagedKey).value_or(""), text);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    // Runs before the first save. Some checks add money, stock or experience, so the text saved
    // below includes those changes.
    GetParam().check(*this);
    // The salvaged game saves and comes back as it was saved.
    engine->SendPause(true);
    const std::string saved = store->Get(Corvel::SaveManager::PlayerPrefKey).value_or("");
    Start();
    engine->SendPause(true);
    EXPECT_EQ(store->Get(Corvel::SaveManager::PlayerPrefKey).value_or(""), saved);
    // Had the second load found anything to repair, this key would now hold the salvaged text
    // instead of the original.
    EXPECT_EQ(store->Get(Corvel::SaveManager::DamagedKey).value_or(""), text) << "a sound save is not kept aside";
}

INSTANTIATE_TEST_SUITE_P(Saves, HostileSave, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

TEST_F(Session, ASaveWrittenByTheReleasedGameLoadsWithNothingLost) {
    // Written by the game as released, after a player bot's 900 s: farm 2 with placed land, open requests,
    // opened expansions and upgrades.
    const std::string text = ReadFixture("save-0.4-farm2.json");
    // ReadFixture gives an empty string when the file cannot be opened, so a missing fixture is
    // caught here.
    ASSERT_FALSE(text.empty());
    Corvel::SaveContainer c;
    platform::ReadErrors issues;
    ASSERT_TRUE(Corvel::SaveContainer::FromText(text, c, issues, GameScene::SaveLimitsOf(Content())));
    EXPECT_TRUE(issues.Empty()) << issues.Summary();
    EXPECT_EQ(c.ToText(), text) << "read and written back byte for byte";

    StartWithText(text);
    EXPECT_FALSE(store->Has(Corvel::SaveManager::DamagedKey));
    EXPECT_EQ(CurrentFarm().Index(), c.progression.currentFarmIndex);
    // Farm 2 has the zero-based index 1, so this index relies on the fixture's current farm being
    // the second.
    EXPECT_EQ(CurrentFarm().Money(), c.progression.farmsData[1].money);
    EXPECT_EQ(Grid().PlacedObjects().size(), c.progression.farmsData[1].gridData.GridObjectDatas.size());
    EXPECT_EQ(Experience().CurrentXP(), c.progression.experienceData.currentXP);
    EXPECT_EQ(OpenRequestCards(), 4);
    engine->SendPause(true);
    Corvel::SaveContainer back;
    platform::ReadErrors none;
    ASSERT_TRUE(Corvel::SaveContainer::FromText(store->Get(Corvel::SaveManager::PlayerPrefKey).value_or(""), back, none));
    // The restart may change this flag, so it is levelled before the comparison; any other
    // difference fails the test.
    back.isFirstLaunch = c.isFirstLaunch;
    EXPECT_EQ(back.ToText(), c.ToText()) << "the restored game saves the same progress";
}

}  // namespace
}  // namespace scenario
