/*
 * Tests the loading of the game's JSON data, from a folder and from texts in memory. The shipped
 * data must load and keep the design rules, while a broken file must give one exact message that
 * says where the fault is. Tests that change data do so in a temporary copy of the folder, which
 * the fixture makes before each test and removes after it, so the shipped files are only read.
 */
#include "content/ContentLoader.h"

#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <unistd.h>

using Agrimo::ContentLoader;
using platform::Json;
namespace fs = std::filesystem;

namespace {

// A copy of the shipped data folder in which one file can be broken.
struct ContentFixture : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        // The process id and the test name keep test runs and tests that go on at the same time
        // out of each other's folders.
        dir = fs::temp_directory_path() / ("agrimo-content-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever is there first. This also lets a test call SetUp again in mid-run to get
        // back to unbroken files, as the fault table does.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(AGRIMO_DATA_DIR_DEFAULT)) {
            if (e.path().extension() == ".json") fs::copy_file(e.path(), dir / e.path().filename());
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    // Parses a file of the copy, lets the caller change the tree and writes it back. The file must
    // hold valid JSON at that point, because the parse result is used without a check.
    void Edit(const std::string& file, const std::function<void(Json&)>& edit) {
        std::ifstream in(dir / file);
        std::stringstream s;
        s << in.rdbuf();
        Json j = *platform::ParseJson(s.str()).value;
        edit(j);
        // The stream is a temporary, so it is closed at the end of this statement and the whole
        // text is on disk before a loader reads it.
        std::ofstream(dir / file) << platform::DumpJson(j, 2);
    }
};

}  // namespace

TEST_F(ContentFixture, Content_ShippedDataLoadsAndMeetsTheDesignRules) {
    auto r = ContentLoader::Load(AGRIMO_DATA_DIR_DEFAULT);
    // An ASSERT, since the content is dereferenced next and exists only after a successful load.
    ASSERT_TRUE(r) << r.error;
    const auto& c = *r.content;
    EXPECT_EQ(c.lands.size(), 7u);
    EXPECT_EQ(c.resources.size(), 14u);
    ASSERT_GE(c.farms.size(), 4u);
    bool twoCells = false;
    // Sets drop duplicates: with seven lands, a size of seven means that no two share a production
    // time or a price.
    std::set<float> times;
    std::set<std::int64_t> prices;
    for (const auto& l : c.lands) {
        twoCells = twoCells || l.units.size() >= 2;
        times.insert(l.productionTime);
        prices.insert(l.price);
    }
    EXPECT_TRUE(twoCells);
    EXPECT_EQ(times.size(), 7u);
    EXPECT_EQ(prices.size(), 7u);
    // Starts at 1 because each farm is compared with the one before. Farm 0 is therefore not held
    // to the column count and tile size checked here.
    for (std::size_t i = 1; i < c.farms.size(); ++i) {
        EXPECT_GT(c.farms[i].maxLevel, c.farms[i - 1].maxLevel);
        EXPECT_GE(c.farms[i].columns, 8);
        EXPECT_FLOAT_EQ(c.farms[i].tileSize, 1.3f);
    }
    // Every land kind is unlocked within the last farm's cap.
    std::set<std::string> unlocked;
    // Levels count from 0, so a cap of 22 covers levels 0 to 21. The names in unlocks come from
    // each land's unlockLevel, as levels.json itself may not name a land; an empty name means that
    // the level unlocks nothing.
    for (int i = 0; i < c.farms.back().maxLevel; ++i) {
        if (!c.levels[std::size_t(i)].unlocks.empty()) unlocked.insert(c.levels[std::size_t(i)].unlocks);
    }
    EXPECT_EQ(unlocked.size(), 7u);
}

TEST_F(ContentFixture, Content_EachFaultGivesOneMessageNamingFileRecordAndField) {
    struct Case {
        const char* file;
        std::function<void(Json&)> edit;
        const char* message;
    };
    // The edits pick records by position, so j[1] has to stay WheatLand and j[6] CowLand;
    // reordering the data files means changing these rows too. Where two lands become Pig, they
    // get the unused numbers 9 and 8, so the checks on numbers pass and the repeated kind is the
    // only fault left.
    const Case cases[] = {
        {"lands.json", [](Json& j) { j[1]["price"] = -5; }, "lands.json: land \"WheatLand\": field 'price': must not be negative"},
        {"lands.json", [](Json& j) { j[0]["productionTime"] = -1; }, "lands.json: land \"HoneyLand\": field 'productionTime': must not be negative"},
        {"lands.json", [](Json& j) { j[2].erase("resource"); }, "lands.json: land \"ChickenLand\": field 'resource': missing"},
        {"lands.json", [](Json& j) { j[3]["rareResource"] = "Gold"; }, "lands.json: land \"AppleLand\": field 'rareResource': no resource \"Gold\" in resources.json"},
        // A kind's number is what saves write: the shipped kinds keep theirs, and no two kinds share one.
        {"lands.json", [](Json& j) { j[6]["typeValue"] = 5; }, "lands.json: land \"CowLand\": field 'typeValue': 5 is saved for Fish"},
        {"lands.json", [](Json& j) { j[6]["type"] = "Pig"; }, "lands.json: land \"CowLand\": field 'typeValue': 6 is saved for Cow"},
        {"lands.json", [](Json& j) { j[6]["typeValue"] = 7; }, "lands.json: land \"CowLand\": field 'typeValue': 7 is the number of no kind (None)"},
        {"lands.json", [](Json& j) { j[6]["type"] = "Pig"; j[6]["typeValue"] = 9; j[5]["type"] = "Pig"; j[5]["typeValue"] = 8; },
         "lands.json: land \"CowLand\": field 'type': Pig has an earlier land"},
        {"lands.json", [](Json& j) { j[6]["art"] = "Pig"; }, "lands.json: land \"CowLand\": field 'art': no art builder \"Pig\" in src/content/art"},
        {"lands.json", [](Json& j) { j[2]["names"].erase("zh"); }, "lands.json: land \"ChickenLand\" names: field 'zh': missing"},
        {"lands.json", [](Json& j) { j[4]["unlockLevel"] = 40; }, "lands.json: land \"TomatoLand\": field 'unlockLevel': 40 needs more than the 22 levels of levels.json"},
        {"lands.json", [](Json& j) { j[1]["unlockLevel"] = 0; }, "lands.json: land \"WheatLand\": field 'unlockLevel': level 0 unlocks \"HoneyLand\" already"},
        {"lands.json", [](Json& j) { j[0]["unlockLevel"] = nullptr; }, "lands.json: no land has unlockLevel 0: the first level must unlock a land"},
        {"levels.json", [](Json& j) { j[4]["unlocks"] = "CowLand"; }, "levels.json: level 4: field 'unlocks': a land names the level that unlocks it (unlockLevel in lands.json)"},
        {"texts.en.json", [](Json& j) { j["land.Cow"] = "Cow"; }, "texts.en.json: key 'land.Cow': the land \"CowLand\" names its kind in lands.json"},
        {"farms.json", [](Json& j) { j[2]["index"] = 3; }, "farms.json: farm 2: field 'index': is 3 but the farm is at position 2"},
        {"farms.json", [](Json& j) { j[1]["camera"]["zoomMin"] = 80; }, "farms.json: farm 1 camera: field 'zoomMin': is above zoomMax"},
        {"farms.json", [](Json& j) { j[0]["maxLevel"] = 500; }, "farms.json: farm 0: field 'maxLevel': 500 needs more than the 22 levels of levels.json"},
        {"resources.json", [](Json& j) { j["resources"][0]["expValue"] = "2"; }, "resources.json: resource \"Honey\": field 'expValue': expected a whole number"},
        {"inventory_bar.json", [](Json& j) { j[3] = "Nope"; }, "inventory_bar.json: button 3: no land \"Nope\" in lands.json"},
        // A farm beyond what can be drawn and simulated; the largest accepted size still loads (below).
        {"farms.json", [](Json& j) { j[0]["columns"] = 65; }, "farms.json: farm 0: field 'columns': must be at most 64"},
        {"farms.json", [](Json& j) { j[1]["rows"] = 1000; }, "farms.json: farm 1: field 'rows': must be at most 64"},
        // Authored names are quoted escaped: a fault is always one line.
        {"lands.json", [](Json& j) { j[1]["id"] = "Wheat\nLand"; j[1]["price"] = -5; },
         "lands.json: land \"Wheat\\nLand\": field 'price': must not be negative"},
        {"lands.json", [](Json& j) { j[3]["rareResource"] = "Go\"ld\\\x01"; },
         "lands.json: land \"AppleLand\": field 'rareResource': no resource \"Go\\\"ld\\\\\\u0001\" in resources.json"},
        {"feedback.json", [](Json& j) { j["cues"].erase("merge"); }, "feedback.json: cues: field 'merge': missing"},
        {"feedback.json", [](Json& j) { j["cues"]["sneeze"] = Json::object(); }, "feedback.json: cues: field 'sneeze': is not a cue of the game"},
        {"feedback.json", [](Json& j) { j["cues"]["claim"]["sound"] = "kazoo"; }, "feedback.json: cue \"claim\": field 'sound': no sound \"kazoo\" in the sound bank"},
        {"feedback.json", [](Json& j) { j["cues"]["claim"]["vibrateMs"] = 5000; }, "feedback.json: cue \"claim\": field 'vibrateMs': must be at most 400"},
        {"feedback.json", [](Json& j) { j["music"]["gain"] = 3; }, "feedback.json: music: field 'gain': must be at most 1"},
        {"texts.zh.json", [](Json& j) { j.erase("settings.title"); }, "texts.zh.json: key 'settings.title': missing (texts.en.json has it)"},
        {"texts.en.json", [](Json& j) { j.erase("tutorial.drag"); }, "texts.en.json: key 'tutorial.drag': missing (texts.zh.json has it)"},
        {"texts.zh.json", [](Json& j) { j["inventory.locked"] = "等级"; }, "texts.zh.json: key 'inventory.locked': its placeholders differ from texts.en.json"},
        {"texts.en.json", [](Json& j) { j["survey.ok"] = 3; }, "texts.en.json: key 'survey.ok': expected a non-empty text"},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh copy, including the first; otherwise the edits would pile up and
        // an earlier fault could be reported in place of the expected one.
        SetUp();
        Edit(c.file, c.edit);
        auto r = ContentLoader::Load(dir);
        EXPECT_FALSE(r);
        // The whole text is compared, so a second message or a change of wording fails as well.
        EXPECT_EQ(r.error, c.message);
    }
}

TEST_F(ContentFixture, Content_TheLargestAcceptedFarmLoads) {
    Edit("farms.json", [](Json& j) {
        // The fourth farm is enlarged on both sides at once, so the limit is tested for the full
        // square and not only for one side.
        j[3]["columns"] = ContentLoader::MaxGridSide;
        j[3]["rows"] = ContentLoader::MaxGridSide;
    });
    auto r = ContentLoader::Load(dir);
    ASSERT_TRUE(r) << r.error;
    // Written as a number and not as MaxGridSide, so that changing the constant is noticed here.
    // The fault table holds the other side of the limit, where 65 is refused.
    EXPECT_EQ(r.content->farms[3].columns, 64);
}

TEST_F(ContentFixture, Content_TextTablesShareTheirKeysAndKeepTheSystemsOwnChineseText) {
    auto r = ContentLoader::Load(AGRIMO_DATA_DIR_DEFAULT);
    ASSERT_TRUE(r) << r.error;
    const auto* en = r.content->FindTexts("en");
    const auto* zh = r.content->FindTexts("zh");
    // Both tables are dereferenced from here on, so a missing one has to end the test.
    ASSERT_TRUE(en && zh);
    EXPECT_EQ(r.content->texts.front().language, "en") << "English is the fallback";
    std::set<std::string> enKeys, zhKeys;
    for (const auto& [key, text] : en->entries) enKeys.insert(key);
    for (const auto& [key, text] : zh->entries) zhKeys.insert(key);
    // Comparing the two sets finds a key missing from either language in a single check.
    EXPECT_EQ(enKeys, zhKeys);
    // The lock label's text, byte for byte (U+7B49 U+7EA7, a full stop, the level).
    EXPECT_EQ(zh->entries.at("inventory.locked"), "\xE7\xAD\x89\xE7\xBA\xA7.{0}");
    EXPECT_EQ(en->entries.at("progress.maxLevel"), "Max Level");
    for (const auto& [key, text] : en->entries) {
        // Where char is signed, a byte such as 0xE7 has the value -25 and would pass as below
        // 0x80. The cast to unsigned char makes it 231, so it is caught.
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        EXPECT_TRUE(ascii) << key << ": the English table is plain ASCII";
    }
}

TEST_F(ContentFixture, Content_MissingOrDamagedFileIsNamed) {
    fs::remove(dir / "farms.json");
    auto r = ContentLoader::Load(dir);
    // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
    // message is left open and is printed if the check fails.
    EXPECT_EQ(r.error.rfind("farms.json: missing file", 0), 0u) << r.error;
    // Creates the removed file again with an array that breaks off in the middle, so it is present
    // but cannot be parsed.
    std::ofstream(dir / "farms.json") << "[{\"index\": 0,";
    r = ContentLoader::Load(dir);
    EXPECT_EQ(r.error.rfind("farms.json: damaged JSON", 0), 0u) << r.error;
}

TEST_F(ContentFixture, Content_TextsInMemoryLoadAsTheFolderDoesAndAreCheckedTheSameWay) {
    ContentLoader::Texts texts;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path());
        std::stringstream s;
        s << in.rdbuf();
        // LoadTexts finds its files by bare name, such as farms.json, so the folder part of the
        // path is dropped.
        texts[e.path().filename().string()] = s.str();
    }
    const auto fromTexts = ContentLoader::LoadTexts(texts);
    const auto fromFolder = ContentLoader::Load(dir);
    ASSERT_TRUE(fromTexts) << fromTexts.error;
    ASSERT_TRUE(fromFolder);
    // Two counts and the first land's id serve as a sample; the two contents are not compared in
    // full.
    EXPECT_EQ(fromTexts.content->farms.size(), fromFolder.content->farms.size());
    EXPECT_EQ(fromTexts.content->levels.size(), fromFolder.content->levels.size());
    EXPECT_EQ(fromTexts.content->lands.at(0).id, fromFolder.content->lands.at(0).id);

    // A separate copy, so that the damaged levels.json doesn't get in the way of the missing
    // farms.json tested after it.
    ContentLoader::Texts broken = texts;
    // This is valid JSON, so it gets through parsing and must be refused by the check of the
    // content.
    broken["levels.json"] = "[]";
    EXPECT_EQ(ContentLoader::LoadTexts(broken).error.rfind("levels.json: ", 0), 0u);
    // A name absent from the map must give the same message as a file absent from the folder.
    texts.erase("farms.json");
    EXPECT_EQ(ContentLoader::LoadTexts(texts).error.rfind("farms.json: missing file", 0), 0u);
}
