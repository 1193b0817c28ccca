// The whole game headless on a manual clock, played by a bot through scripted touches and checked after
// every frame; at the end the application quits (the game saves), the store is flushed and one JSON report
// goes to stdout. Consecutive runs on one --data-dir continue one save. `agrimo-sim --help` lists the options.
// --check-every N runs the whole invariant check every N frames (default 60, 1 for every frame); the cheap
// checks run after every frame, and everything once more at the end.
// --heap-noise N allocates N blocks of assorted sizes before the game starts and keeps every other one, so
// that the game's objects land elsewhere in memory: a check that play does not depend on addresses.
// SIGINT, SIGTERM and SIGHUP end the run early the ordinary way (quit or pause, flush, report, exit status 0).
// Exit status 0; 1 with a one-line reason when the content is refused, the game logged an error or an
// invariant broke; 2 for a command line it cannot use.
#include "sim/Simulation.h"

#include "content/ContentLoader.h"

#include "platform/app/QuitSignals.h"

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
    "[--quit|--pause] [--events FILE] [--heap-noise N] [--check-every N] [--lang en|zh]";

constexpr const char* Help =
    "Plays the game headless on a manual clock and prints a JSON report of the run on stdout.\n"
    "\n"
    "  --seconds S     game seconds to play (default 600)\n"
    "  --dt D          seconds per frame (default 1/60)\n"
    "  --seed N        seed of the game and the bot (default 1): one seed, one game\n"
    "  --bot NAME      who touches the screen: none (default), tutorial, player or monkey\n"
    "  --data-dir DIR  folder of the save (prefs.sqlite3); run again on it to continue the same game\n"
    "                  (default: a new folder under the system's temporary folder, named on stderr)\n"
    "  --quit          end the run as the application quitting (default)\n"
    "  --pause         end the run as the application pausing\n"
    "  --events FILE   also write the run's design events to FILE, one JSON object a line\n"
    "  --heap-noise N  allocate N blocks before the game starts (a check that play ignores addresses)\n"
    "  --check-every N the whole invariant check every N frames (default 60; cheap checks every frame)\n"
    "  --lang en|zh    the language of the run (default: the stored choice, else LC_ALL, LC_MESSAGES\n"
    "                  or LANG)\n"
    "  --help          this text\n"
    "\n"
    "Exit status: 0; 1 when the content is refused, the game logged an error or an invariant broke;\n"
    "2 for a command line that cannot be used.\n";

int Fail(const std::string& reason) {
    std::fprintf(stderr, "agrimo-sim: %s\n", reason.c_str());
    return 1;
}

// A command line that cannot be used: the reason, then the usage line.
int Misused(const std::string& reason) {
    std::fprintf(stderr, "agrimo-sim: %s\n%s\n", reason.c_str(), Usage);
    return 2;
}

bool IsValueOption(std::string_view arg) {
    for (const char* name : {"--seconds", "--dt", "--seed", "--bot", "--data-dir", "--events", "--heap-noise", "--check-every", "--lang"}) {
        if (arg == name) return true;
    }
    return false;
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
        if (!IsValueOption(arg)) {
            error = "unknown option " + std::string(arg);
            return false;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + std::string(arg);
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
        } else if (arg == "--lang") {
            o.lang = value;
            if (o.lang != "en" && o.lang != "zh") {
                error = "unknown language " + o.lang + " for --lang (en, zh)";
                return false;
            }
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
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s\n\n%s", Usage, Help);
            return 0;
        }
    }
    Agrimo::Sim::SimOptions options;
    std::string error;
    std::size_t heapNoise = 0;
    if (!Parse(argc, argv, options, heapNoise, error)) return Misused(error);
    ShiftHeap(heapNoise);
    platform::QuitSignals::Install();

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
