// The authored expansions, border blocks and truck of each farm: the shipped layouts and the faults the
// loader refuses, each named by file, record and field.
#include "content/ContentLoader.h"

#include "platform/json/Json.h"

#include <gtest/gtest.h>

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

// The shipped data folder with farms.json edited.
Json ShippedFarms() {
    std::ifstream in(fs::path(AGRIMO_DATA_DIR_DEFAULT) / "farms.json");
    std::stringstream s;
    s << in.rdbuf();
    return *platform::ParseJson(s.str()).value;
}

// Builds a whole data folder around the edited farms: each shipped .json is copied into a
// temporary directory, farms.json is overwritten, and the loader runs on that. The process id in
// the name keeps test processes that run side by side out of each other's folder. The folder is
// gone when the caller gets the result.
ContentLoader::Result LoadWithFarms(const Json& farms) {
    const fs::path dir = fs::temp_directory_path() / ("agrimo-farm-layout-" + std::to_string(::getpid()));
    // A folder left behind under the same process id would make copy_file fail, since it refuses a
    // target that exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(AGRIMO_DATA_DIR_DEFAULT)) {
        if (e.path().extension() == ".json") fs::copy_file(e.path(), dir / e.path().filename());
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(dir / "farms.json", std::ios::trunc) << platform::DumpJson(farms, 2);
    auto r = ContentLoader::Load(dir);
    fs::remove_all(dir);
    return r;
}

}  // namespace

TEST(FarmLayoutContent, ShippedFarmsHaveNamedExpansionsTheirPlayersCanReach) {
    auto r = ContentLoader::Load(AGRIMO_DATA_DIR_DEFAULT);
    ASSERT_TRUE(r) << r.error;
    const auto& farms = r.content->farms;
    // The tutorial's expansion opens within the first levels.
    ASSERT_FALSE(farms[0].expansions.empty());
    EXPECT_LE(farms[0].expansions[0].levelToUnlock, 2);
    // The set of names is new for each farm: a name must be unique within its farm, but two farms
    // may use the same one.
    for (std::size_t i = 0; i < farms.size(); ++i) {
        std::set<std::string> names;
        for (const auto& e : farms[i].expansions) {
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means the name has this prefix.
            EXPECT_EQ(e.name.rfind("Expansion_", 0), 0u) << e.name;
            EXPECT_TRUE(names.insert(e.name).second) << e.name;
            // Before the farm's last level, so it can open while the farm is played.
            if (i + 1 < farms.size()) {
                // The bound is strict: on a farm that ends at level 7 an expansion may open at
                // level 6 at the latest. The last farm is exempt.
                EXPECT_LT(e.levelToUnlock, farms[i].maxLevel) << farms[i].name << " " << e.name;
            }
        }
    }
}

TEST(FarmLayoutContent, LayoutFaultsStopTheGameWithOneMessage) {
    struct Case {
        std::function<void(Json&)> edit;
        const char* message;
    };
    // Each case makes one edit and gives the full text of the error it must cause. Grid cells run
    // from 0 to 7, so a block more than one cell wide or deep that starts at [7, 7] would reach
    // index 8 and leave the grid.
    const Case cases[] = {
        {[](Json& j) { j[0]["expansions"][0]["cell"] = Json::array({7, 7}); },
         "farms.json: farm 0 expansions 0: field 'cell': the block leaves the 8 x 8 grid"},
        {[](Json& j) { j[0]["expansions"][1]["levelToUnlock"] = 7; },
         "farms.json: farm 0 expansions 1: field 'levelToUnlock': must be at most 6"},
        {[](Json& j) { j[0]["expansions"][1]["levelToUnlock"] = 0; },
         "farms.json: farm 0 expansions 1: field 'levelToUnlock': must be at least 1"},
        {[](Json& j) { j[0]["expansions"][0]["size"] = Json::array({0, 2}); },
         "farms.json: farm 0 expansions 0: field 'size': must be at least [1, 1]"},
        {[](Json& j) { j[0]["borderBlocks"][0]["cell"] = Json::array({0, 7}); },
         "farms.json: farm 0 borderBlocks 0: field 'cell': cell [0, 7] is already locked by \"Expansion_North\""},
        {[](Json& j) { j[1]["borderBlocks"][0]["name"] = "Expansion_North"; },
         "farms.json: farm 1: field 'borderBlocks': the name \"Expansion_North\" is used twice"},
        {[](Json& j) { j[0]["expansions"] = Json::array(); },
         "farms.json: farm 0: field 'expansions': the first farm needs an expansion for the tutorial"},
        {[](Json& j) { j[2]["truck"]["cell"] = Json::array({3, 3}); },
         "farms.json: farm 2 truck: field 'cell': must lie outside the grid"},
        {[](Json& j) { j[3].erase("truck"); }, "farms.json: farm 3: field 'truck': missing"},
    };
    // Every case starts from a freshly parsed copy, so edits never add up and the error can come
    // only from the fault under test.
    for (const Case& c : cases) {
        Json farms = ShippedFarms();
        c.edit(farms);
        auto r = LoadWithFarms(farms);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.message);
    }
}
