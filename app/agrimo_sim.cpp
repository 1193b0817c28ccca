// The whole game headless on a manual clock, played by a bot through scripted touches and checked after
// every frame; at the end the application quits (the game saves), the store is flushed and one JSON report
// goes to stdout. Consecutive runs on one --data-dir continue one save.
//   agrimo-sim [--seconds S] [--dt D] [--seed N] [--bot none|tutorial|player|monkey] [--data-dir DIR]
//              [--quit|--pause] [--events FILE] [--heap-noise N]
//              [--check-every N]
// --check-every N runs the whole invariant check every N frames (default 60, 1 for every frame); the cheap
// checks run after every frame, and everything once more at the end.
// --heap-noise N allocates N blocks of assorted sizes before the game starts and keeps every other one, so
// that the game's objects land elsewhere in memory: a check that play does not depend on addresses.
// Exit status 0, or 1 with a one-line reason when the content is refused, the game logged an error or an
// invariant broke.
#include "sim/Simulation.h"

#include "content/ContentLoader.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* Usage =
    "usage: agrimo-sim [--seconds S] [--dt D] [--seed N] [--bot none|tutorial|player|monkey] [--data-dir DIR] "
    "[--quit|--pause] [--events FILE] [--heap-noise N] [--check-every N]";

int Fail(const std::string& reason) {
    std::fprintf(stderr, "agrimo-sim: %s\n", reason.c_str());
    return 1;
}

bool Number(const char* value, double& out) {
    char* end = nullptr;
    out = std::strtod(value, &end);
    return end && end != value && *end == '\0';
}

// Blocks kept until the process ends, between the freed ones that later allocations may reuse.
std::vector<std::unique_ptr<char[]>> g_heapNoise;

void ShiftHeap(std::size_t blocks) {
    std::uint32_t state = 2463534242u;
    std::vector<std::unique_ptr<char[]>> all;
    all.reserve(blocks);
    for (std::size_t i = 0; i < blocks; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const std::size_t size = 8 + state % 2000;
        all.push_back(std::make_unique<char[]>(size));
    }
    for (std::size_t i = 0; i < all.size(); i += 2) g_heapNoise.push_back(std::move(all[i]));
}

bool Parse(int argc, char** argv, Agrimo::Sim::SimOptions& o, std::size_t& heapNoise, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--quit" || arg == "--pause") {
            o.endWithPause = arg == "--pause";
            continue;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + std::string(arg) + "\n" + Usage;
            return false;
        }
        const char* value = argv[++i];
        double number = 0.0;
        if (arg == "--seconds" || arg == "--dt" || arg == "--seed" || arg == "--heap-noise" ||
            arg == "--check-every") {
            if (!Number(value, number) || !(number >= 0.0)) {
                error = "bad number for " + std::string(arg) + ": " + value;
                return false;
            }
            if (arg == "--seconds") o.seconds = number;
            if (arg == "--dt") o.dt = number;
            if (arg == "--seed") o.seed = std::strtoull(value, nullptr, 10);
            if (arg == "--check-every") o.fullCheckEvery = std::max(1, static_cast<int>(number));
            if (arg == "--heap-noise") heapNoise = static_cast<std::size_t>(std::strtoull(value, nullptr, 10));
        } else if (arg == "--bot") {
            o.bot = value;
        } else if (arg == "--data-dir") {
            o.dataDir = value;
        } else if (arg == "--events") {
            o.eventsFile = value;
        } else {
            error = "unknown option " + std::string(arg) + "\n" + Usage;
            return false;
        }
    }
    if (!(o.dt > 0.0)) {
        error = "--dt must be above zero";
        return false;
    }
    if (o.bot != "none" && o.bot != "tutorial" && o.bot != "player" && o.bot != "monkey") {
        error = "unknown bot " + o.bot + " (none, tutorial, player, monkey)";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Agrimo::Sim::SimOptions options;
    std::string error;
    std::size_t heapNoise = 0;
    if (!Parse(argc, argv, options, heapNoise, error)) return Fail(error);
    ShiftHeap(heapNoise);

    auto content = Agrimo::ContentLoader::Load(Agrimo::ContentLoader::DefaultDirectory());
    if (!content) return Fail(content.error);

    if (options.dataDir.empty()) {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        options.dataDir = std::filesystem::temp_directory_path() / ("agrimo-sim-" + std::to_string(stamp));
        std::fprintf(stderr, "agrimo-sim: data folder %s\n", options.dataDir.string().c_str());
    }
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) return Fail("cannot create the data folder " + options.dataDir.string() + ": " + ec.message());
    options.progress = isatty(STDERR_FILENO) != 0;

    Agrimo::Sim::Simulation simulation(*content.content, options);
    const Agrimo::Sim::SimResult result = simulation.Run();
    std::cout << result.report.dump(2) << std::endl;
    if (!result.failure.empty()) return Fail(result.failure);
    return 0;
}
