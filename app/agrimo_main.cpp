// The game in a desktop window: the real game scene on the real clock, saving to the SQLite store and
// logging analytics to a JSON-lines file in the data folder ($AGRIMO_DATA_DIR, else the user's data folder).
// `agrimo --help` lists the options. With --screenshot it writes a PNG of the window after that many seconds
// of play and quits. --touches plays one finger instead of the mouse, for staged screenshots: steps "SECONDS
// press X Y", "SECONDS glide X Y DURATION", "SECONDS release", separated by ';', in screen pixels from the
// bottom left. --bot lets one of the simulator's bots (tutorial, player, monkey) play in the window instead
// of the mouse; with --seconds the bot first plays that many game seconds headless on the same save, then
// the window opens where it stopped. --lang picks the language for this run over the one chosen in the
// settings and the system's (LANG, LC_ALL).
// SIGINT, SIGTERM and SIGHUP quit as the close button does (save, flush, exit status 0).
// Exit status 0; 1 with a one-line reason (no display, refused content, unwritable screenshot); 2 for a
// command line it cannot use.
#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "sim/SimBot.h"
#include "sim/Simulation.h"

#include "platform/analytics/AnalyticsHub.h"
#include "platform/analytics/JsonlAnalyticsSink.h"
#include "platform/app/QuitSignals.h"
#include "platform/app/Locale.h"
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
    std::string lang;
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

constexpr const char* Usage =
    "usage: agrimo [--screenshot FILE --after SECONDS] [--data-dir DIR] [--touches SCRIPT] [--bot NAME [--seconds S]] [--lang en|zh]";

constexpr const char* Help =
    "Plays the game in a portrait window: the mouse is the finger, the wheel zooms, F11 toggles fullscreen.\n"
    "Close the window to quit; the game saves as it closes.\n"
    "\n"
    "  --screenshot FILE   write a PNG of the window to FILE after --after seconds of play, then quit\n"
    "  --after SECONDS     when to take the --screenshot\n"
    "  --data-dir DIR      folder of the save (prefs.sqlite3) and of the analytics log; default\n"
    "                      $AGRIMO_DATA_DIR, else $XDG_DATA_HOME/agrimo, else ~/.local/share/agrimo\n"
    "  --touches SCRIPT    one scripted finger instead of the mouse: steps \"S press X Y\", \"S glide X Y D\",\n"
    "                      \"S release\" separated by ';' (S seconds from start, X Y pixels from the bottom left)\n"
    "  --bot NAME          a bot plays in the window: tutorial, player or monkey\n"
    "  --seconds S         with --bot: the bot first plays S game seconds headless on the save\n"
    "  --lang en|zh        the language of this run (default: the one chosen in the settings, else LC_ALL,\n"
    "                      LC_MESSAGES or LANG)\n"
    "  --help              this text\n"
    "\n"
    "Exit status: 0; 1 with a one-line reason; 2 for a command line that cannot be used.\n";

int Fail(const std::string& reason) {
    std::fprintf(stderr, "agrimo: %s\n", reason.c_str());
    return 1;
}

// A command line that cannot be used: the reason, then the usage line.
int Misused(const std::string& reason) {
    std::fprintf(stderr, "agrimo: %s\n%s\n", reason.c_str(), Usage);
    return 2;
}

bool IsOption(std::string_view arg) {
    for (const char* name : {"--screenshot", "--touches", "--data-dir", "--bot", "--seconds", "--after", "--lang"}) {
        if (arg == name) return true;
    }
    return false;
}

// The program as the shell that started it can start it again: its path as given, quoted when needed.
std::string ShellWord(const std::string& word) {
    if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./+=:,") ==
        std::string::npos) {
        return word;
    }
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!IsOption(arg)) {
            error = "unknown option " + std::string(arg);
            return false;
        }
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
        } else if (arg == "--lang") {
            o.lang = value;
            if (o.lang != "en" && o.lang != "zh") {
                error = "unknown language " + o.lang + " for --lang (en, zh)";
                return false;
            }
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
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            const std::string self = ShellWord(argc > 0 ? argv[0] : "agrimo");
            std::printf("%s\n\n%s\nWithout a display, under a virtual one:  xvfb-run -a %s --screenshot shot.png --after 5\n",
                        Usage, Help, self.c_str());
            return 0;
        }
    }
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) return Misused(error);
    // Ctrl-C, kill and a closed terminal leave like the window's close button: the game saves, the store
    // flushes, exit status 0.
    platform::QuitSignals::Install();
    std::unique_ptr<Agrimo::Sim::SimBot> bot;
    if (!options.bot.empty() && !(bot = Agrimo::Sim::SimBot::Create(options.bot, 1)))
        return Misused("unknown bot " + options.bot + " (none, tutorial, player, monkey)");

    auto content = Agrimo::ContentLoader::Load(Agrimo::ContentLoader::DefaultDirectory());
    if (!content) return Fail(content.error);
    if (options.dataDir.empty()) options.dataDir = platform::SqliteKeyValueStore::DefaultDataDirectory();
    if (options.seconds > 0.0) {
        // The bot plays ahead headless on the same save; the window then continues it.
        Agrimo::Sim::SimOptions ahead;
        ahead.seconds = options.seconds;
        ahead.bot = options.bot;
        ahead.dataDir = options.dataDir;
        ahead.lang = options.lang;
        const auto result = Agrimo::Sim::Simulation(*content.content, ahead).Run();
        if (!result.failure.empty()) return Fail("playing ahead: " + result.failure);
        if (platform::QuitSignals::Requested()) return 0;
    }

    platform::Engine engine;
    engine.GetService<platform::Locale>().SetRequested(options.lang);
    platform::GlfwBackend backend(engine);
    if (!backend.Open(platform::GlfwBackend::Options{}, error)) {
        const bool noDisplay = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
        if (!noDisplay) return Fail(error);
        const std::string self = ShellWord(argc > 0 ? argv[0] : "agrimo");
        return Fail(error + "; no display here: for a picture of the game run  xvfb-run -a " + self +
                    " --screenshot shot.png --after 5");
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
    backend.Run([&] { return !shotTaken && !platform::QuitSignals::Requested(); },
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
