// One run of the real game scene headless on a manual clock, played by a bot through the scripted touch
// source and checked after every frame. At the end (or when the operating system asks the process to stop)
// the application is told it quits (or pauses), so the game saves as it does on a phone, the store is
// flushed and a report is built. Consecutive runs on one data
// folder continue one save.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Agrimo {
struct GameContent;
}

namespace Agrimo::Sim {

struct SimOptions {
    double seconds = 600.0;
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 1;
    std::string bot = "none";
    std::filesystem::path dataDir;
    bool endWithPause = false;
    // Design events of this run as JSON lines, when set.
    std::filesystem::path eventsFile;
    // The language of the run's texts; empty: the stored choice or the system's.
    std::string lang;
    double timelineStep = 10.0;
    // The frames between two whole invariant checks (the cheap ones run every frame); 1 checks everything
    // after every frame.
    int fullCheckEvery = 60;
    // A progress line on stderr, kept up to date.
    bool progress = false;
};

struct SimResult {
    nlohmann::ordered_json report;
    // Empty when the run was sound; else the first invariant broken or error logged, in one line.
    std::string failure;
    // Sounds played (music included) and vibrations pulsed, by name, in order.
    std::vector<std::string> sounds;
    std::vector<std::string> vibrations;
};

class Simulation {
public:
    Simulation(const GameContent& content, SimOptions options);
    SimResult Run();

private:
    const GameContent& content_;
    SimOptions options_;
};

}  // namespace Agrimo::Sim
