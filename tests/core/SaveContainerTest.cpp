/*
 * Pins down the text form of a save and how forgiving its reader is. ToText writes a container
 * directly and must agree with the dump of ToJson; FromText fills a container and collects a note,
 * keyed by JSON path, for values it drops or holds. Its result is false when the text as a whole
 * is no JSON object, so callers must look at the notes to learn about smaller losses. Optional
 * limits add checks that depend on the game's farms, grids and levels. The last test covers the
 * step that runs on the JSON tree, turning an older layout into a newer one.
 */
#include "core/SaveContainer.h"
#include "core/SaveMigration.h"
#include "economy/UpgradeManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using Corvel::SaveContainer;

// Compares the whole string, so renaming, reordering or adding a key fails here, as does a changed
// default. The version is set by hand because a new container leaves it empty.
TEST(SaveContainer, NewContainerTextHasTheSaveKeyOrder) {
    SaveContainer c;
    c.appVersion = "0.4";
    EXPECT_EQ(c.ToText(),
              R"({"appVersion":"0.4","isGdprAccepted":true,"listenToGdprEvent":true,"isFirstLaunch":true,)"
              R"("settings":{"isVibrationsOn":true,"isSoundsOn":true},"progression":{"currentFarmIndex":0,)"
              R"("onBoardingStep":0,"surveyShown":false,"farmsData":[],"inventoryData":{"resources":[],)"
              R"("farmObjects":[]},"experienceData":{"currentXP":0,"currentLevel":0},)"
              R"("upgradesData":{"upgradesData":{}}}})");
}

// The money value needs more than 32 bits, and the second farm is left at its defaults so that
// both filled and untouched records make the trip.
TEST(SaveContainer, FilledContainerRoundTripsWithKindsAsNumbersAndUpgradeKeysAsNames) {
    SaveContainer c;
    c.appVersion = "0.4";
    Agrimo::FarmData farm;
    farm.money = 1234567890123;
    farm.gridData.GridObjectDatas.push_back({3, 4, 90.f, Agrimo::Type::Fish});
    farm.gridData.gridProgressionData.gridExpansionsData.push_back({true});
    farm.requestsData.createdRequests.push_back({{{"Egg", 5}}, true, 2});
    c.progression.farmsData = {farm, Agrimo::FarmData{}};
    c.progression.inventoryData.farmObjects.push_back({"HoneyLand", Agrimo::Type::Honey, 3});
    c.progression.upgradesData.upgradesData = {{Agrimo::Type::Honey, 0}, {Agrimo::Type::Cow, 2}};

    std::string text = c.ToText();
    // Kinds inside records are numbers, such as 5 for Fish, while the upgrade map uses the names
    // as keys. Renumbering the enum would change the meaning of the first, and renaming a kind
    // would break the second.
    EXPECT_NE(text.find(R"({"X":3,"Y":4,"YRotation":90.0,"Type":5})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("upgradesData":{"upgradesData":{"Honey":0,"Cow":2}})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({"id":"HoneyLand","type":0,"count":3})"), std::string::npos) << text;

    SaveContainer back;
    platform::ReadErrors errors;
    ASSERT_TRUE(SaveContainer::FromText(text, back, errors)) << errors.Summary();
    // Equal text alone would not reveal a value that ToText itself writes wrongly both times, so
    // the money is also compared with its original number.
    EXPECT_EQ(back.ToText(), text);
    EXPECT_EQ(back.progression.farmsData[0].money, 1234567890123);
}

// The text is written straight, without the tree; it must stay the tree's compact dump for every value.
TEST(SaveContainer, TextIsTheCompactDumpOfTheTreeForEveryKindOfValue) {
    // These are values where two number writers tend to differ: negative zero, fractions with no
    // exact binary form, very large and very small magnitudes, and 16777216, which is 2^24, the
    // point after which a float can't hold every whole number. Infinity and NaN have no JSON
    // number, so both writers must choose the same replacement.
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> floats = {0.f, -0.f, 0.1f, 90.f, -270.f, -2.5f, 123.456f, 1e-7f, 16777215.f, 16777216.f,
                                       -3e7f, 1e20f, 3.4e38f,
                                       std::numeric_limits<float>::denorm_min(), inf, -inf,
                                       std::numeric_limits<float>::quiet_NaN()};
    // Covers quotes, backslashes, control characters and bytes that aren't valid UTF-8, including
    // a three-byte character cut after its second byte. The explicit length of 10 keeps the
    // embedded nul; without it the string would end after "nul".
    const std::vector<std::string> texts = {"", "Egg", "say \"hi\"", "back\\slash", "line\nbreak\ttab\r",
                                            std::string("nul\0inside", 10), "\x01\x1f\x7f", "等级.{0}",
                                            "damaged \xff\xfe utf-8", "cut \xe7\xad"};
    const std::vector<std::int64_t> money = {0, -1, std::numeric_limits<std::int64_t>::min(),
                                             std::numeric_limits<std::int64_t>::max()};

    // Each case is a label and a change to apply to a prepared container. The lambdas run after
    // the loops that build them have ended, so they capture their value by copy.
    std::vector<std::pair<std::string, std::function<void(SaveContainer&)>>> cases;
    for (float f : floats) {
        cases.push_back({"float " + std::to_string(f), [f](SaveContainer& c) {
                             c.progression.farmsData[0].gridData.GridObjectDatas.push_back({1, 2, f, Agrimo::Type::Cow});
                         }});
    }
    for (const std::string& t : texts) {
        // The same text goes into the version, a resource id and a request's resource id, so each
        // of these places has to escape it in the same way as the tree.
        cases.push_back({"text " + t, [t](SaveContainer& c) {
                             c.appVersion = t;
                             c.progression.inventoryData.resources.push_back({t, 1});
                             c.progression.farmsData[0].requestsData.createdRequests.push_back({{{t, 2}}, false, 0});
                         }});
    }
    for (std::int64_t m : money) {
        cases.push_back({"money " + std::to_string(m), [m](SaveContainer& c) { c.progression.farmsData[1].money = m; }});
    }
    cases.push_back({"int32 bounds", [](SaveContainer& c) {
                         c.progression.experienceData.currentXP = std::numeric_limits<std::int32_t>::max();
                         c.progression.currentFarmIndex = std::numeric_limits<std::int32_t>::min();
                         c.progression.farmsData[0].gridData.GridObjectDatas.push_back({-7, 1 << 30, 0.f, Agrimo::Type::Fish});
                     }});
    cases.push_back({"flags and lists", [](SaveContainer& c) {
                         c.isGdprAccepted = false;
                         c.settings.isSoundsOn = false;
                         c.progression.surveyShown = true;
                         c.progression.farmsData[1].gridData.gridProgressionData.gridExpansionsData = {{true}, {false}, {true}};
                         c.progression.inventoryData.farmObjects = {{"HoneyLand", Agrimo::Type::Honey, 3}, {"Cow", Agrimo::Type::Cow, 0}};
                         c.progression.upgradesData.upgradesData = {{Agrimo::Type::Honey, 0}, {Agrimo::Type::Cow, 2}};
                     }});
    cases.push_back({"no farms", [](SaveContainer& c) { c.progression.farmsData.clear(); }});

    // Every case starts from two farms, which lets a change index farmsData[0] or [1] without
    // adding them first. The request with two targets gives the writer a nested list with a
    // separator, and the change comes last so that it can override or clear this base.
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        SaveContainer c;
        c.appVersion = "0.4";
        c.progression.farmsData = {Agrimo::FarmData{}, Agrimo::FarmData{}};
        c.progression.farmsData[0].requestsData.createdRequests.push_back({{{"Milk", 3}, {"Egg", 1}}, true, 4});
        change(c);
        // ToJson is the reference here. A field added to one of the two writers but not the other
        // fails in every case.
        EXPECT_EQ(c.ToText(), platform::DumpJson(c.ToJson()));
    }
}

// An empty farm object is still a farm, and it starts with the default 50 money. Neither the
// missing keys nor the unknown "extra" make the read fail.
TEST(SaveContainer, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    SaveContainer c;
    platform::ReadErrors errors;
    ASSERT_TRUE(SaveContainer::FromText(R"({"appVersion":"0.4","extra":[1,2],"progression":{"farmsData":[{}]}})",
                                        c, errors));
    EXPECT_TRUE(c.isGdprAccepted);
    ASSERT_EQ(c.progression.farmsData.size(), 1u);
    EXPECT_EQ(c.progression.farmsData[0].money, 50);
}

// The inputs are an empty text, an object cut before its closing brace, and valid JSON whose root
// is an array, a number or a string. The note sits under the empty path, which stands for the
// root. The cut text does hold a readable version, yet "kept" must survive, so nothing may reach
// the target before the whole text has parsed.
TEST(SaveContainer, OnlyTextThatIsNotAJsonObjectIsRefused) {
    for (const char* text : {"", "{\"appVersion\":\"0.4\"", "[1,2,3]", "4", "\"0.4\""}) {
        SaveContainer c;
        c.appVersion = "kept";
        platform::ReadErrors errors;
        EXPECT_FALSE(SaveContainer::FromText(text, c, errors)) << text;
        EXPECT_NE(errors.Find(""), nullptr) << text;
        EXPECT_EQ(c.appVersion, "kept") << "a refused text leaves the target untouched: " << text;
    }
}

// Two rules meet in this table. A value of the wrong type or an unknown kind removes the smallest
// record that makes no sense without it, while a number outside its range is moved to the nearest
// bound and its record stays. For example, a count of "many" drops the resource, but a count of -2
// becomes 0.
TEST(SaveContainer, ABadValueCostsOnlyItsRecordAndOutOfRangeValuesAreHeld) {
    using Check = std::function<void(const SaveContainer&)>;
    constexpr std::int32_t max32 = std::numeric_limits<std::int32_t>::max();
    // The path is one note that must exist, not the full list, since several fragments hold more
    // than one bad value.
    struct Case {
        const char* progression;  // the text of "progression"
        const char* issueAt;      // the path named by the note
        Check check;
    };
    const Case cases[] = {
        {R"({"farmsData":[{"money":"lots","requestsData":{"nextRequestIndex":4}},{"money":70}]})",
         "progression.farmsData[0].money",
         [](const SaveContainer& c) {
             ASSERT_EQ(c.progression.farmsData.size(), 2u);  // a farm keeps its place: its index is its meaning
             EXPECT_EQ(c.progression.farmsData[0].money, 50);
             EXPECT_EQ(c.progression.farmsData[0].requestsData.nextRequestIndex, 4);
             EXPECT_EQ(c.progression.farmsData[1].money, 70);
         }},
        {R"({"farmsData":["x",{"money":70}]})", "progression.farmsData[0]",
         [](const SaveContainer& c) {
             // The text "x" is no farm, yet a default farm takes its place. Dropping it would move
             // the farm with 70 money from index 1 to index 0.
             ASSERT_EQ(c.progression.farmsData.size(), 2u);
             EXPECT_EQ(c.progression.farmsData[1].money, 70);
         }},
        {R"({"farmsData":[{"gridData":{"GridObjectDatas":[{"X":1,"Type":42},{"X":2,"Type":5},7]}}]})",
         "progression.farmsData[0].gridData.GridObjectDatas[0]",
         [](const SaveContainer& c) {
             // Type 42 names no kind and 7 is no object, so both go. The middle record stays
             // although it has no Y, because a missing key is not an error.
             const auto& grid = c.progression.farmsData.at(0).gridData.GridObjectDatas;
             ASSERT_EQ(grid.size(), 1u);
             EXPECT_EQ(grid[0].X, 2);
             EXPECT_EQ(grid[0].Type, Agrimo::Type::Fish);
         }},
        {R"({"farmsData":[{"gridData":{"GridObjectDatas":{"X":1}},"money":80}]})",
         "progression.farmsData[0].gridData.GridObjectDatas",
         [](const SaveContainer& c) { EXPECT_EQ(c.progression.farmsData.at(0).money, 80); }},
        {R"({"farmsData":[{"requestsData":{"createdRequests":[)"
         R"({"requests":[{"resourceId":"Egg","count":5},{"resourceId":"Milk","count":2.5}],"index":0},)"
         R"({"requests":[{"resourceId":"Honey","count":-4}],"index":1}]}}]})",
         "progression.farmsData[0].requestsData.createdRequests[0]",
         [](const SaveContainer& c) {
             // A request without one of its targets is not the request the player saw: it goes whole.
             const auto& created = c.progression.farmsData.at(0).requestsData.createdRequests;
             // A count of 2.5 isn't a whole number, so the first request is lost together with its
             // valid Egg target. The second keeps its stored index of 1 although it now sits at
             // position 0, and its count of -4 is held at 0.
             ASSERT_EQ(created.size(), 1u);
             EXPECT_EQ(created[0].index, 1);
             EXPECT_EQ(created[0].requests.at(0).count, 0);
         }},
        {R"({"inventoryData":{"farmObjects":[{"id":"A","type":9,"count":1},{"id":"B","type":1,"count":-2}],)"
         R"("resources":[{"id":"Egg","count":4},{"id":"Milk","count":"many"}]}})",
         "progression.inventoryData.farmObjects[0]",
         [](const SaveContainer& c) {
             // Type 9 is unknown, so "A" is dropped, while "B" stays with its count of -2 raised
             // to 0.
             const auto& lands = c.progression.inventoryData.farmObjects;
             ASSERT_EQ(lands.size(), 1u);
             EXPECT_EQ(lands[0].id, "B");
             EXPECT_EQ(lands[0].count, 0);
             ASSERT_EQ(c.progression.inventoryData.resources.size(), 1u);
             EXPECT_EQ(c.progression.inventoryData.resources[0].count, 4);
         }},
        {R"({"experienceData":{"currentXP":3000000000,"currentLevel":-3},"onBoardingStep":9,"currentFarmIndex":-1})",
         "progression.experienceData.currentXP",
         [max32](const SaveContainer& c) {
             // 3000000000 is above the 32-bit maximum of 2147483647 and is held there instead of
             // wrapping to a negative number. The level and farm index rise to 0, and onboarding
             // step 9 comes down to 5.
             EXPECT_EQ(c.progression.experienceData.currentXP, max32);
             EXPECT_EQ(c.progression.experienceData.currentLevel, 0);
             EXPECT_EQ(c.progression.onBoardingStep, 5);
             EXPECT_EQ(c.progression.currentFarmIndex, 0);
         }},
        {R"({"experienceData":{"currentXP":-1e300}})", "progression.experienceData.currentXP",
         [](const SaveContainer& c) { EXPECT_EQ(c.progression.experienceData.currentXP, 0); }},
        {R"({"upgradesData":{"upgradesData":{"Dragon":1,"Honey":2,"Cow":1000,"Fish":"x"}}})",
         "progression.upgradesData.upgradesData.Dragon",
         [](const SaveContainer& c) {
             // "Dragon" is no known kind and the level "x" is no number, so two of the four
             // entries remain. The Cow level of 1000 is lowered to the highest level that
             // UpgradeManager lets a player pay for.
             const auto& levels = c.progression.upgradesData.upgradesData;
             EXPECT_EQ(levels.size(), 2u);
             EXPECT_EQ(levels.at(Agrimo::Type::Honey), 2);
             EXPECT_EQ(levels.at(Agrimo::Type::Cow), Agrimo::UpgradeManager::HighestPayableLevel(Agrimo::Type::Cow));
         }},
        {R"({"farmsData":[{"money":-5},{"money":1e19}]})", "progression.farmsData[0].money",
         [](const SaveContainer& c) {
             // 1e19 is beyond the 64-bit maximum of about 9.22e18, so it has to be compared with
             // the bound before any conversion to an integer.
             EXPECT_EQ(c.progression.farmsData.at(0).money, 0);
             EXPECT_EQ(c.progression.farmsData.at(1).money, std::numeric_limits<std::int64_t>::max());
         }},
    };
    for (const Case& k : cases) {
        const std::string text = std::string(R"({"appVersion":"0.4","settings":{"isSoundsOn":false},"progression":)") +
                                 k.progression + "}";
        SaveContainer c;
        platform::ReadErrors issues;
        // The read must succeed in every row, even where a whole record is lost. Valid settings
        // stand before each fragment to show that the damage does not spread.
        ASSERT_TRUE(SaveContainer::FromText(text, c, issues)) << text;
        EXPECT_NE(issues.Find(k.issueAt), nullptr) << k.progression << "\n" << issues.Summary();
        EXPECT_EQ(c.appVersion, "0.4");
        EXPECT_FALSE(c.settings.isSoundsOn) << "the records next to the bad one load";
        k.check(c);
    }
}

// Three values have the wrong type, and each leaves one note and its field's default. The farm
// index of 1 loads without a note although the text lists no farms; this call passes no limits.
TEST(SaveContainer, AValueOfTheWrongTypeOutsideAListKeepsItsDefault) {
    SaveContainer c;
    platform::ReadErrors issues;
    ASSERT_TRUE(SaveContainer::FromText(
        R"({"appVersion":4,"settings":3,"progression":{"surveyShown":"yes","currentFarmIndex":1}})", c, issues));
    EXPECT_EQ(c.appVersion, "");  // not "0.4": the version gate decides
    EXPECT_TRUE(c.settings.isVibrationsOn);
    EXPECT_FALSE(c.progression.surveyShown);
    EXPECT_EQ(c.progression.currentFarmIndex, 1);
    EXPECT_EQ(issues.Size(), 3u) << issues.Summary();
}

// The first farm's grid is 4 by 4, so valid tiles run from 0 to 3. Of 50000 records on tile (1,2)
// the first stays and the repeats are dropped. The record at (3,3) fits, while X of 4 and X of -1
// lie outside, which leaves two records.
TEST(SaveContainer, GridKeepsOneRecordPerTileInsideItsFarmsGridAndTheFarmIndexStaysOnAFarm) {
    Corvel::SaveLimits limits;
    limits.farmCount = 3;
    limits.grids = {{4, 4}, {6, 6}, {6, 6}};
    limits.levelCount = 10;
    std::string records;
    for (int i = 0; i < 50000; ++i) records += R"({"X":1,"Y":2,"Type":0},)";
    const std::string text = R"({"appVersion":"0.4","progression":{"currentFarmIndex":7,"experienceData":{"currentLevel":40},)"
                             R"("farmsData":[{"gridData":{"GridObjectDatas":[)" +
                             records + R"({"X":3,"Y":3,"Type":1},{"X":4,"Y":0,"Type":1},{"X":-1,"Y":0}]}},{}]}})";
    SaveContainer c;
    platform::ReadErrors issues;
    ASSERT_TRUE(SaveContainer::FromText(text, c, issues, limits));
    const auto& grid = c.progression.farmsData.at(0).gridData.GridObjectDatas;
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0].X, 1);
    EXPECT_EQ(grid[1].X, 3);
    // Three farms are allowed but the text holds two, so index 7 comes down to 1 and not to 2.
    // Level 40 becomes 9, the last of ten levels counted from 0.
    EXPECT_EQ(c.progression.currentFarmIndex, 1) << "the last farm the save has progress for";
    EXPECT_EQ(c.progression.experienceData.currentLevel, 9);
    EXPECT_NE(issues.Find("progression.farmsData[0].gridData.GridObjectDatas[1]"), nullptr);
    // Notes count positions in the text, not among the records kept: the tile with X of 4 comes
    // after 50000 copies and one valid record, which makes it number 50001.
    EXPECT_NE(issues.Find("progression.farmsData[0].gridData.GridObjectDatas[50001]"), nullptr);
    EXPECT_NE(issues.Find("progression.currentFarmIndex"), nullptr);
}

TEST(SaveMigration, StepsRunInOrderFromTheTextsVersionAndStopWhereNoneLeads) {
    using Corvel::save::SaveMigration;
    // A later version that renamed a key and one that moved a value into a record.
    const std::vector<SaveMigration::Step> steps{
        {"0.6", "0.7",
         [](platform::Json j) {
             j["progression"]["currentFarmIndex"] = j["progression"]["farm"];
             j["progression"].erase("farm");
             return j;
         }},
        {"0.5", "0.6",
         [](platform::Json j) {
             j["progression"]["farm"] = j["farm"];
             j.erase("farm");
             return j;
         }},
    };
    const platform::Json fixture = platform::Json::parse(R"({"appVersion":"0.5","farm":2,"progression":{}})");
    // From 0.5, the first step moves the farm value 2 into "progression" and the second renames it
    // there. No step starts at 0.7, so the run ends.
    const platform::Json migrated = SaveMigration::ToCurrent(fixture, steps);
    EXPECT_EQ(platform::DumpJson(migrated), R"({"appVersion":"0.7","progression":{"currentFarmIndex":2}})");
    const platform::Json other = platform::Json::parse(R"({"appVersion":"0.3","farm":2})");
    // No step starts at 0.3, so the tree comes back unchanged, its old version included. The
    // caller can still tell that it is not current.
    EXPECT_EQ(SaveMigration::ToCurrent(other, steps), other);
    EXPECT_TRUE(SaveMigration::Steps().empty()) << "0.4 is the only version written so far";
}
