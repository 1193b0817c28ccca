/*
 * Checks how the content loader reads requests.json, both as shipped and with one fault at a time.
 * Each test works on its own temporary copy of the data folder, so the real files are never
 * changed. EditRequests() parses the copied file, lets the caller alter the document and writes it
 * back, after which ContentLoader::Load() is run on the folder. A faulty file must make the load
 * fail with exactly the expected message.
 */
#include "content/ContentLoader.h"

#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

using Agrimo::ContentLoader;
using platform::Json;
namespace fs = std::filesystem;

namespace {

// A copy of the shipped data folder with the request file rewritten.
struct RequestContent : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        // The process id and the test's name keep test runs in parallel from sharing a folder.
        dir = fs::temp_directory_path() /
              ("agrimo-requests-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Needed when SetUp() runs again within one test: copy_file() fails if the target already
        // exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(AGRIMO_DATA_DIR_DEFAULT)) {
            if (e.path().extension() == ".json") fs::copy_file(e.path(), dir / e.path().filename());
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    void EditRequests(const std::function<void(Json&)>& edit) {
        std::ifstream in(dir / "requests.json");
        std::stringstream s;
        s << in.rdbuf();
        // The file is read completely before it is opened for writing, which empties it. The text
        // must be valid JSON, since the result is used unchecked.
        Json j = *platform::ParseJson(s.str()).value;
        edit(j);
        // The stream is a temporary, so it is closed at the end of this statement and the loader
        // sees the full text.
        std::ofstream(dir / "requests.json") << platform::DumpJson(j, 2);
    }
};

}  // namespace

TEST_F(RequestContent, ShippedRequestsLoad) {
    auto r = ContentLoader::Load(dir);
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(r.content->requestInfoTemplate.currenciesCost.empty());
    EXPECT_FALSE(r.content->requestInfoTemplate.isVip);
    ASSERT_EQ(r.content->firstRequest.currenciesCost.size(), 1u);
    // The tutorial's request must be of the land kind unlocked at level 0.
    const auto& firstLand = *r.content->FindLand(r.content->levels.at(0).unlocks);
    EXPECT_EQ(r.content->firstRequest.currenciesCost[0].resource, firstLand.resource);
    EXPECT_GT(r.content->firstRequest.currenciesCost[0].count, 0);
}

TEST_F(RequestContent, EachFaultNamesFileRecordAndField) {
    struct Case {
        std::function<void(Json&)> edit;
        const char* message;
    };
    // List positions in the messages count from zero. The duplicate is therefore reported at entry
    // 1, the second Honey, and not at the one it repeats.
    const Case cases[] = {
        {[](Json& j) { j.erase("firstRequest"); }, "requests.json: document: field 'firstRequest': missing"},
        {[](Json& j) { j["firstRequest"]["currenciesCost"][0]["resource"] = "Gold"; },
         "requests.json: firstRequest currenciesCost 0: field 'resource': no resource \"Gold\""},
        {[](Json& j) { j["firstRequest"]["currenciesCost"][0]["count"] = 0; },
         "requests.json: firstRequest currenciesCost 0: field 'count': must be at least 1"},
        {[](Json& j) { j["firstRequest"]["currenciesCost"].push_back(j["firstRequest"]["currenciesCost"][0]); },
         "requests.json: firstRequest currenciesCost 1: field 'resource': \"Honey\" is asked for twice"},
        {[](Json& j) { j["firstRequest"]["currenciesCost"] = Json::array(); },
         "requests.json: firstRequest: field 'currenciesCost': the tutorial's request needs a resource"},
        {[](Json& j) { j["requestInfoTemplate"]["isVip"] = "no"; },
         "requests.json: requestInfoTemplate: field 'isVip': expected true or false"},
    };
    for (const Case& c : cases) {
        // Restores the shipped files before each case, so that faults do not add up; TearDown()
        // alone would run only once, at the end.
        SetUp();
        EditRequests(c.edit);
        auto r = ContentLoader::Load(dir);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.message);
    }
}
