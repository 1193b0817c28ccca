// Whole runs of the simulator on a data folder: the tutorial bot plays the tutorial to its end with its
// design events in order, a second run on the folder continues the first one's save, random touches keep
// every invariant, and the player bot plays the same game for one seed whatever the folder is called.
#include "sim/Simulation.h"

#include "content/ContentLoader.h"
#include "content/ShippedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Agrimo;

namespace {

const GameContent& Content() { return Agrimo::test::ShippedContent(); }

struct SimRun : ::testing::Test {
    std::filesystem::path folder;

    void SetUp() override {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        folder = std::filesystem::temp_directory_path() / ("agrimo-sim-test-" + std::to_string(stamp));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    Sim::SimResult Run(const std::string& bot, double seconds, std::uint64_t seed = 1) {
        return RunIn(folder, bot, seconds, seed);
    }
    static Sim::SimResult RunIn(const std::filesystem::path& dir, const std::string& bot, double seconds,
                                std::uint64_t seed) {
        Sim::SimOptions o;
        o.bot = bot;
        o.seconds = seconds;
        o.dt = 1.0 / 30;
        o.seed = seed;
        o.dataDir = dir;
        return Sim::Simulation(Content(), o).Run();
    }
    std::vector<std::string> LoggedTutorialEvents() const {
        std::vector<std::string> names;
        std::ifstream in(folder / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find("\"name\":\"Onboarding:");
            if (at == std::string::npos) continue;
            const auto from = at + 8;
            names.push_back(line.substr(from, line.find('"', from) - from));
        }
        return names;
    }
};

}  // namespace

TEST_F(SimRun, TutorialBotEndsTheTutorialWithItsEventsInOrder) {
    const Sim::SimResult r = Run("tutorial", 40.0);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.report["tutorialStep"], 5);
    EXPECT_EQ(r.report["expansionsOpened"][0], 1);
    const std::vector<std::string> expected = {
        "Onboarding:1_OnboardingStarted", "Onboarding:2_DragLand",   "Onboarding:3_LandPlacedOnGrid",
        "Onboarding:4_TapToSpeed",        "Onboarding:5_ClearOrder", "Onboarding:7_NewLandPlaced",
        "Onboarding:7_OnboardingComplete"};
    EXPECT_EQ(LoggedTutorialEvents(), expected);

    // Its sounds follow its steps: the land pulled out, paid and put down, the harvests and their stars, the
    // level-up and its popup closed with its coins, the claimed order and its coins, the expansion opened.
    const std::vector<std::string> steps = {"pickUp", "purchase", "dropValid",  "harvestPop",
                                            "star",   "fanfare",  "popupClose", "coin",
                                            "claim",  "coin",     "expansion"};
    std::string heard;
    for (const auto& name : r.sounds) {
        if (name != "touch") heard += name + " ";
    }
    auto next = r.sounds.begin();
    for (const auto& step : steps) {
        next = std::find(next, r.sounds.end(), step);
        ASSERT_NE(next, r.sounds.end()) << step << " missing or out of order in (taps left out): " << heard;
    }
    EXPECT_EQ(r.report["sounds"]["claim"], 1);
    EXPECT_EQ(r.report["vibrations"]["claim"], 1);
    EXPECT_EQ(r.report["sounds"]["music"], 1) << "one music loop, started once";
}

TEST_F(SimRun, ASecondRunOnTheFolderContinuesTheSave) {
    const Sim::SimResult first = Run("tutorial", 40.0);
    ASSERT_EQ(first.failure, "");
    const Sim::SimResult second = Run("none", 2.0);
    EXPECT_EQ(second.failure, "");
    for (const char* key : {"farmIndex", "level", "xp", "money", "lands", "placedPieces", "tutorialStep",
                            "expansionsOpened"}) {
        EXPECT_EQ(second.report[key], first.report[key]) << key;
    }
    EXPECT_EQ(second.report["levelReachedAt"].begin().key(), std::to_string(first.report["level"].get<int>()))
        << "the second run starts at the level the first one ended on";
}

TEST_F(SimRun, MonkeyKeepsEveryInvariant) {
    const Sim::SimResult r = Run("monkey", 200.0, 5);
    EXPECT_EQ(r.failure, "");
    EXPECT_GT(r.report["frames"].get<long long>(), 6000) << "the run went to its end";
}

TEST_F(SimRun, OneSeedPlaysTheSameGameWhateverTheFolderIsCalled) {
    const std::filesystem::path other = folder.string() + "-with-a-much-longer-name-than-the-first";
    const Sim::SimResult a = Run("player", 120.0, 3);
    Sim::SimResult b = RunIn(other, "player", 120.0, 3);
    std::filesystem::remove_all(other);
    ASSERT_EQ(a.failure, "");
    ASSERT_EQ(b.failure, "");
    auto report = a.report;
    for (const char* wall : {"wallSeconds", "gameSecondsPerWallSecond"}) {
        report.erase(wall);
        b.report.erase(wall);
    }
    EXPECT_EQ(b.report, report);
}
