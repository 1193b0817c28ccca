// Plays the real game scene headless on a manual clock with no input, then quits the way the application
// does (the game saves) and flushes the store. Consecutive runs on one --data-dir continue one save.
//   agrimo-sim --seconds S [--dt D] [--seed N] [--data-dir DIR]
// Exit status 0, or 1 with a one-line reason when the content is refused or the game logged an error.
#include "content/ContentLoader.h"
#include "content/GameScene.h"

#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Options {
    double seconds = -1.0;
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;
};

int Fail(const std::string& reason) {
    std::fprintf(stderr, "agrimo-sim: %s\n", reason.c_str());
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
        char* end = nullptr;
        if (arg == "--seconds") {
            o.seconds = std::strtod(value, &end);
        } else if (arg == "--dt") {
            o.dt = std::strtod(value, &end);
        } else if (arg == "--seed") {
            o.seed = std::strtoull(value, &end, 10);
        } else if (arg == "--data-dir") {
            o.dataDir = value;
            continue;
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
        if (!end || *end != '\0') {
            error = "bad number for " + std::string(arg) + ": " + value;
            return false;
        }
    }
    if (o.seconds < 0.0) {
        error = "usage: agrimo-sim --seconds S [--dt D] [--seed N] [--data-dir DIR]";
        return false;
    }
    if (!(o.dt > 0.0)) {
        error = "--dt must be above zero";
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

    if (options.dataDir.empty()) {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        options.dataDir = std::filesystem::temp_directory_path() / ("agrimo-sim-" + std::to_string(stamp));
        std::printf("agrimo-sim: store folder %s\n", options.dataDir.string().c_str());
    }

    std::string firstError;
    const int sink = platform::Log::AddSink([&firstError](platform::LogLevel level, std::string_view line) {
        if (level == platform::LogLevel::Error && firstError.empty()) firstError = std::string(line);
    });
    platform::Log::ResetCounts();

    int status = 0;
    {
        platform::Engine engine{std::make_unique<platform::ManualClock>(), options.seed};
        auto store = std::make_unique<platform::SqliteKeyValueStore>(options.dataDir / platform::SqliteKeyValueStore::kFileName);
        engine.GetService<platform::StorageService>().SetStore(std::move(store));
        Agrimo::GameScene::Build(engine, *content.content);

        platform::HeadlessBackend backend(engine);
        backend.Run(options.seconds, options.dt);
        backend.Quit();
        engine.GetService<platform::StorageService>().FlushNow();
        std::printf("agrimo-sim: played %.2f s in %lld frames\n", engine.GetTime().GameTime(),
                    static_cast<long long>(engine.GetTime().FrameCount()));
    }
    platform::Log::RemoveSink(sink);
    if (platform::Log::ErrorCount() > 0) status = Fail("the game logged an error: " + firstError);
    return status;
}
