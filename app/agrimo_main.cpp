// The game in a desktop window: the real game scene on the real clock, saving to the SQLite store and
// logging analytics to a JSON-lines file in the data folder ($AGRIMO_DATA_DIR, else the user's data folder).
//   agrimo [--screenshot FILE --after SECONDS] [--data-dir DIR]
// With --screenshot it writes a PNG of the window after that many seconds of play and quits.
// Exit status 0, or 1 with a one-line reason (no display, refused content, unwritable screenshot).
#include "content/ContentLoader.h"
#include "content/GameScene.h"

#include "platform/analytics/AnalyticsHub.h"
#include "platform/analytics/JsonlAnalyticsSink.h"
#include "platform/backend/GlfwBackend.h"
#include "platform/core/Engine.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Options {
    std::filesystem::path screenshot;
    double after = -1.0;
    std::filesystem::path dataDir;
};

int Fail(const std::string& reason) {
    std::fprintf(stderr, "agrimo: %s\n", reason.c_str());
    return 1;
}

bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            error = "missing value after " + std::string(arg);
            return false;
        }
        const char* value = argv[++i];
        if (arg == "--screenshot") {
            o.screenshot = value;
        } else if (arg == "--data-dir") {
            o.dataDir = value;
        } else if (arg == "--after") {
            char* end = nullptr;
            o.after = std::strtod(value, &end);
            if (!end || *end != '\0' || !(o.after >= 0.0)) {
                error = std::string("bad number of seconds for --after: ") + value;
                return false;
            }
        } else {
            error = "unknown option " + std::string(arg) +
                    " (usage: agrimo [--screenshot FILE --after SECONDS] [--data-dir DIR])";
            return false;
        }
    }
    if (o.screenshot.empty() != (o.after < 0.0)) {
        error = "--screenshot and --after go together";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) return Fail(error);

    auto content = Agrimo::ContentLoader::Load(Agrimo::ContentLoader::DefaultDirectory());
    if (!content) return Fail(content.error);
    if (options.dataDir.empty()) options.dataDir = platform::SqliteKeyValueStore::DefaultDataDirectory();

    platform::Engine engine;
    platform::GlfwBackend backend(engine);
    if (!backend.Open(platform::GlfwBackend::Options{}, error)) {
        const bool noDisplay = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
        return Fail(error + (noDisplay ? "; no display here: try `xvfb-run -a agrimo ...` or the headless agrimo-sim"
                                       : ""));
    }

    engine.GetService<platform::StorageService>().SetStore(
        std::make_unique<platform::SqliteKeyValueStore>(options.dataDir / platform::SqliteKeyValueStore::kFileName));
    engine.GetService<platform::AnalyticsHub>().SetService(
        std::make_unique<platform::JsonlAnalyticsSink>(options.dataDir));
    Agrimo::GameScene::Build(engine, *content.content);

    bool shotTaken = false, shotFailed = false;
    const double start = engine.GetClock().Now();
    backend.Run([&] { return !shotTaken; },
                [&] {
                    if (options.screenshot.empty() || engine.GetClock().Now() - start < options.after) return;
                    shotFailed = !backend.Renderer().SavePng(options.screenshot);
                    shotTaken = true;
                });
    engine.GetService<platform::StorageService>().FlushNow();
    if (shotFailed) return Fail("cannot write the screenshot " + options.screenshot.string());
    if (shotTaken) std::printf("agrimo: wrote %s\n", options.screenshot.string().c_str());
    return 0;
}
