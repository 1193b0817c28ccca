// The game in a desktop window: the real game scene on the real clock, saving to the SQLite store and
// logging analytics to a JSON-lines file in the data folder ($AGRIMO_DATA_DIR, else the user's data folder).
//   agrimo [--screenshot FILE --after SECONDS] [--data-dir DIR] [--touches SCRIPT] [--bot NAME [--seconds S]]
// With --screenshot it writes a PNG of the window after that many seconds of play and quits. --touches plays
// one finger instead of the mouse, for staged screenshots: steps "SECONDS press X Y", "SECONDS glide X Y
// DURATION", "SECONDS release", separated by ';', in screen pixels from the bottom left. --bot lets one of
// the simulator's bots (tutorial, player, monkey) play in the window instead of the mouse; with --seconds the
// bot first plays that many game seconds headless on the same save, then the window opens where it stopped.
// Exit status 0, or 1 with a one-line reason (no display, refused content, unwritable screenshot).
#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "sim/SimBot.h"
#include "sim/Simulation.h"

#include "platform/analytics/AnalyticsHub.h"
#include "platform/analytics/JsonlAnalyticsSink.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/backend/GlfwBackend.h"
#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <cstdio>
#include <cstdlib>
#include <glm/common.hpp>
#include <sstream>
#include <vector>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

namespace {

// One step of a scripted finger: at `time` seconds it goes down at, glides to over `duration`, or lifts.
struct TouchStep {
    enum class Kind { Press, Glide, Release } kind = Kind::Press;
    double time = 0.0;
    glm::vec2 to{0.f};
    double duration = 0.0;
};

struct Options {
    std::filesystem::path screenshot;
    double after = -1.0;
    std::filesystem::path dataDir;
    std::vector<TouchStep> touches;
    std::string bot;
    double seconds = 0.0;
};

bool ParseTouches(const std::string& script, std::vector<TouchStep>& steps, std::string& error) {
    std::stringstream all(script);
    std::string item;
    while (std::getline(all, item, ';')) {
        std::stringstream in(item);
        TouchStep step;
        std::string kind;
        if (!(in >> step.time >> kind)) {
            if (item.find_first_not_of(" \t") == std::string::npos) continue;
            error = "bad touch step: " + item;
            return false;
        }
        bool ok = true;
        if (kind == "press") {
            ok = static_cast<bool>(in >> step.to.x >> step.to.y);
        } else if (kind == "glide") {
            step.kind = TouchStep::Kind::Glide;
            ok = static_cast<bool>(in >> step.to.x >> step.to.y >> step.duration) && step.duration >= 0.0;
        } else if (kind == "release") {
            step.kind = TouchStep::Kind::Release;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "bad touch step: " + item;
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

// Plays the steps on the scripted finger as the clock passes their times.
class TouchPlayer {
public:
    explicit TouchPlayer(std::vector<TouchStep> steps) : steps_(std::move(steps)) {}

    void Update(platform::ScriptedInput& input, double now) {
        if (glide_ && now >= glideStart_) {
            const double t = glide_->duration > 0.0 ? std::min(1.0, (now - glideStart_) / glide_->duration) : 1.0;
            position_ = glm::mix(glideFrom_, glide_->to, static_cast<float>(t));
            input.MoveTo(0, position_);
            if (t >= 1.0) glide_ = nullptr;
        }
        while (next_ < steps_.size() && now >= steps_[next_].time) {
            const TouchStep& s = steps_[next_++];
            switch (s.kind) {
                case TouchStep::Kind::Press:
                    position_ = s.to;
                    input.Press(0, s.to);
                    break;
                case TouchStep::Kind::Glide:
                    glide_ = &s;
                    glideFrom_ = position_;
                    glideStart_ = s.time;
                    break;
                case TouchStep::Kind::Release: input.Release(0); break;
            }
        }
    }

private:
    std::vector<TouchStep> steps_;
    std::size_t next_ = 0;
    const TouchStep* glide_ = nullptr;
    glm::vec2 glideFrom_{0.f};
    glm::vec2 position_{0.f};
    double glideStart_ = 0.0;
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
        } else if (arg == "--touches") {
            if (!ParseTouches(value, o.touches, error)) return false;
        } else if (arg == "--data-dir") {
            o.dataDir = value;
        } else if (arg == "--bot") {
            o.bot = value;
        } else if (arg == "--seconds") {
            char* end = nullptr;
            o.seconds = std::strtod(value, &end);
            if (!end || *end != '\0' || !(o.seconds >= 0.0)) {
                error = std::string("bad number of seconds for --seconds: ") + value;
                return false;
            }
        } else if (arg == "--after") {
            char* end = nullptr;
            o.after = std::strtod(value, &end);
            if (!end || *end != '\0' || !(o.after >= 0.0)) {
                error = std::string("bad number of seconds for --after: ") + value;
                return false;
            }
        } else {
            error = "unknown option " + std::string(arg) +
                    " (usage: agrimo [--screenshot FILE --after SECONDS] [--data-dir DIR] [--touches SCRIPT]"
                    " [--bot NAME [--seconds S]])";
            return false;
        }
    }
    if (o.screenshot.empty() != (o.after < 0.0)) {
        error = "--screenshot and --after go together";
        return false;
    }
    if (o.seconds > 0.0 && o.bot.empty()) {
        error = "--seconds needs a --bot to play them";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) return Fail(error);
    std::unique_ptr<Agrimo::Sim::SimBot> bot;
    if (!options.bot.empty() && !(bot = Agrimo::Sim::SimBot::Create(options.bot, 1)))
        return Fail("unknown bot " + options.bot + " (none, tutorial, player, monkey)");

    auto content = Agrimo::ContentLoader::Load(Agrimo::ContentLoader::DefaultDirectory());
    if (!content) return Fail(content.error);
    if (options.dataDir.empty()) options.dataDir = platform::SqliteKeyValueStore::DefaultDataDirectory();
    if (options.seconds > 0.0) {
        // The bot plays ahead headless on the same save; the window then continues it.
        Agrimo::Sim::SimOptions ahead;
        ahead.seconds = options.seconds;
        ahead.bot = options.bot;
        ahead.dataDir = options.dataDir;
        const auto result = Agrimo::Sim::Simulation(*content.content, ahead).Run();
        if (!result.failure.empty()) return Fail("playing ahead: " + result.failure);
    }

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
    // A desktop has nothing to vibrate: the default device does nothing.
    engine.GetService<platform::AudioService>().SetDevice(platform::OpenAlAudioDevice::OpenOrSilent());
    Agrimo::GameScene::Build(engine, *content.content);
    platform::ScriptedInput* finger = nullptr;
    TouchPlayer player(options.touches);
    if (!options.touches.empty() || bot) finger = &engine.GetService<platform::TouchInput>().UseSource<platform::ScriptedInput>();
    std::optional<Agrimo::Sim::SimTouch> botFinger;
    if (bot) botFinger.emplace(*finger);
    Agrimo::Sim::SimScreen screen(engine);

    bool shotTaken = false, shotFailed = false;
    const double start = engine.GetClock().Now();
    backend.Run([&] { return !shotTaken; },
                [&] {
                    if (finger && !bot) player.Update(*finger, engine.GetClock().Now() - start);
                    if (bot) {
                        Agrimo::Sim::SimContext context{engine, *botFinger, screen, engine.GetClock().Now() - start};
                        bot->Update(context);
                        botFinger->Apply();
                    }
                    if (options.screenshot.empty() || engine.GetClock().Now() - start < options.after) return;
                    shotFailed = !backend.Renderer().SavePng(options.screenshot);
                    shotTaken = true;
                });
    engine.GetService<platform::StorageService>().FlushNow();
    if (shotFailed) return Fail("cannot write the screenshot " + options.screenshot.string());
    if (shotTaken) std::printf("agrimo: wrote %s\n", options.screenshot.string().c_str());
    return 0;
}
