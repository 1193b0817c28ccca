// The simulator as separate processes: one seed plays the same game to the bit whatever the heap looks like,
// compared on the whole report and on the saved game text.
#include "platform/storage/SqliteKeyValueStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Played {
    nlohmann::json report;
    std::string save;
    int status = -1;
};

struct OneSeedOneGame : ::testing::Test {
    std::filesystem::path root;

    void SetUp() override {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        root = std::filesystem::temp_directory_path() / ("agrimo-one-game-" + std::to_string(stamp));
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Runs agrimo-sim in its own process on a fresh folder named `folder`, with `extra` options.
    Played Play(const std::string& folder, const std::string& extra) const {
        const std::filesystem::path dir = root / folder;
        const std::filesystem::path out = root / (folder + ".json");
        const std::string command = std::string("'") + AGRIMO_SIM_EXE + "' --bot player --seconds 300 --seed 4 --dt " +
                                    "0.0333333333333 --data-dir '" + dir.string() + "' " + extra + " > '" +
                                    out.string() + "'";
        Played p;
        p.status = std::system(command.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        p.report = nlohmann::json::parse(text.str(), nullptr, false);
        if (p.report.is_object()) {
            // The only values that measure the machine rather than the game.
            p.report.erase("wallSeconds");
            p.report.erase("gameSecondsPerWallSecond");
        }
        platform::SqliteKeyValueStore store(dir / platform::SqliteKeyValueStore::kFileName);
        p.save = store.Get("Studio.Save").value_or("");
        return p;
    }
};

}  // namespace

TEST_F(OneSeedOneGame, ProcessesWithOtherHeapLayoutsPlayTheSameGame) {
    const Played plain = Play("a", "");
    ASSERT_EQ(plain.status, 0);
    ASSERT_TRUE(plain.report.is_object());
    ASSERT_FALSE(plain.save.empty());
    EXPECT_GT(plain.report["groups"].get<int>(), 1) << "long enough for groups to form";

    // A longer folder name, design events written to a file, and a heap shifted before the start.
    const std::string longName(80, 'x');
    const Played shifted = Play(longName, "--events '" + (root / "events.jsonl").string() + "' --heap-noise 3000");
    ASSERT_EQ(shifted.status, 0);
    EXPECT_TRUE(std::filesystem::file_size(root / "events.jsonl") > 0);
    EXPECT_EQ(shifted.report, plain.report);
    EXPECT_EQ(shifted.save, plain.save);
}
