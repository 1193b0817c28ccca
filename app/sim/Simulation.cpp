/*
 * Plays one run from an empty engine to a finished report. Storage, analytics, recording devices
 * and scripted input are installed before the scene is built, so the scene finds them in place.
 * Then each frame lets the bot queue touches, plays one frame of them, steps the engine, and
 * observes and checks the result. An invariant break or a logged error ends the loop early, but
 * the closing pause or quit, the flush and the report follow in either case. Errors are collected
 * by a log sink that outlives the engine.
 */
#include "sim/Simulation.h"

#include "sim/GameSight.h"
#include "sim/InvariantChecker.h"
#include "sim/SimAnalytics.h"
#include "sim/SimBot.h"
#include "sim/SimReport.h"
#include "sim/SimScreen.h"
#include "sim/SimTouch.h"

#include "content/GameContent.h"
#include "content/GameScene.h"

#include "platform/analytics/AnalyticsHub.h"
#include "platform/app/QuitSignals.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/haptics/HapticsService.h"
#include "platform/haptics/RecordingVibrationDevice.h"
#include "platform/app/Locale.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/log/Log.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <chrono>
#include <cstdio>
#include <fstream>

namespace Agrimo::Sim {

namespace {

double WallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Writes one JSON object per line, with the keys in the order given here. Opening the file empties
// it, so a second run with the same path replaces the first run's events.
void WriteEvents(const std::filesystem::path& file, const std::vector<SimAnalytics::Event>& events) {
    std::ofstream out(file);
    for (const auto& e : events) {
        nlohmann::ordered_json line{{"t", e.gameSeconds}, {"farm", e.farm}, {"name", e.name}, {"value", e.value}};
        out << line.dump() << '\n';
    }
}

// The frame number is the checker's own count of checked frames, and the time is printed with six
// decimals, as in "12.500000 s".
std::string Broken(long long frame, double gameSeconds, const std::string& what) {
    return "invariant broken at frame " + std::to_string(frame) + " (" + std::to_string(gameSeconds) + " s): " + what;
}

}  // namespace

// The content is kept by reference and must outlive the simulation; the options are owned.
Simulation::Simulation(const GameContent& content, SimOptions options)
    : content_(content), options_(std::move(options)) {}

SimResult Simulation::Run() {
    SimResult result;
    std::string firstError;
    // Keeps the first error alone, since later ones are often its consequences. The sink holds a
    // reference to a local string, so it must be removed before Run() returns.
    const int sink = platform::Log::AddSink([&firstError](platform::LogLevel level, std::string_view line) {
        if (level == platform::LogLevel::Error && firstError.empty()) firstError = std::string(line);
    });
    const double wallStart = WallNow();
    {
        platform::Engine engine{std::make_unique<platform::ManualClock>(), options_.seed};
        engine.GetService<platform::Locale>().SetRequested(options_.lang);
        engine.SetHeadless(true);
        const double start = engine.GetTime().GameTime();
        // Seconds since the start of this run, whatever the clock read when the engine was made.
        auto now = [&engine, start] { return engine.GetTime().GameTime() - start; };
        auto analytics = std::make_unique<SimAnalytics>(options_.dataDir, now, [] { return GameSight::FarmIndex(); });
        // Taken before ownership moves to the hub: moving the pointer leaves the object where it
        // is, so the reference can still read the events while the hub holds it.
        SimAnalytics& events = *analytics;
        engine.GetService<platform::StorageService>().SetStore(std::make_unique<platform::SqliteKeyValueStore>(
            options_.dataDir / platform::SqliteKeyValueStore::kFileName));
        engine.GetService<platform::AnalyticsHub>().SetService(std::move(analytics));
        // Sounds and vibrations are recorded, not played, and listed in the report.
        auto speaker = std::make_unique<platform::RecordingAudioDevice>();
        // The recording is fetched before the device is handed over, because the pointer to the
        // device is empty afterwards.
        const auto sounds = speaker->Recorded();
        engine.GetService<platform::AudioService>().SetDevice(std::move(speaker));
        auto buzzer = std::make_unique<platform::RecordingVibrationDevice>();
        const auto vibrations = buzzer->Recorded();
        engine.GetService<platform::HapticsService>().SetDevice(std::move(buzzer));
        auto& input = engine.GetService<platform::TouchInput>().UseSource<platform::ScriptedInput>();
        SimTouch touch(input);
        SimScreen screen(engine);
        std::unique_ptr<SimBot> bot = SimBot::Create(options_.bot, options_.seed);
        GameScene::Build(engine, content_);

        InvariantChecker checker(engine, options_.fullCheckEvery);
        SimReport report(options_.timelineStep);
        SimContext context{engine, touch, screen, 0.0};
        double nextProgress = 0.0;
        // A stop requested by the operating system ends the run like its planned end.
        while (now() < options_.seconds && !platform::QuitSignals::Requested()) {
            // The bot decides on the time before the step, while the report and the checker below
            // see the time after it.
            context.now = now();
            // Without a bot the touch queue stays empty and the game runs untouched.
            if (bot) bot->Update(context);
            touch.Apply();
            engine.Step(options_.dt);
            report.Observe(now());
            if (auto broken = checker.CheckFrame()) {
                result.failure = Broken(checker.FramesChecked(), now(), *broken);
                break;
            }
            // The message is composed after the engine is gone; an invariant broken in the same
            // frame has already left the loop and takes precedence.
            if (!firstError.empty()) break;
            if (options_.progress && WallNow() >= nextProgress) {
                // Progress is paced by wall time, at most about four lines a second, however fast
                // the game time runs.
                nextProgress = WallNow() + 0.25;
                std::fprintf(stderr, "\r%6.1f game min  farm %d  level %d  money %lld   ", now() / 60.0,
                             GameSight::FarmIndex(), GameSight::Level() + 1,
                             static_cast<long long>(GameSight::Money()));
            }
        }
        if (options_.progress) std::fprintf(stderr, "\n");
        // The frames since the last whole check are checked too.
        if (result.failure.empty() && firstError.empty()) {
            // Skipped after a failure, so the first cause is the one reported.
            if (auto broken = checker.Check()) result.failure = Broken(checker.FramesChecked(), now(), *broken);
        }
        // Lifts fingers left down by an unfinished gesture before the application is told to pause
        // or quit.
        touch.ReleaseAll();
        if (options_.endWithPause) {
            engine.SendPause(true);
            engine.Step(options_.dt);
        } else {
            engine.SendQuit();
            // One more step after the notice gives the game a frame to react before the store is
            // flushed.
            engine.Step(options_.dt);
        }
        engine.GetService<platform::StorageService>().FlushNow();
        // Read after the closing step, so the reported length includes it.
        const double gameSeconds = now();
        result.report = report.Build(events.Events(), gameSeconds, static_cast<long long>(engine.GetTime().FrameCount()),
                                     WallNow() - wallStart);
        // Asked again here, so a signal that arrived during the closing steps is recorded too.
        if (platform::QuitSignals::Requested()) result.report["stoppedBySignal"] = platform::QuitSignals::Signal();
        if (!options_.eventsFile.empty()) WriteEvents(options_.eventsFile, events.Events());
        result.report["sounds"] = sounds->CountsByName();
        result.report["vibrations"] = vibrations->CountsByName();
        result.sounds = sounds->Names();
        for (const auto& pulse : vibrations->pulses) result.vibrations.push_back(pulse.name);
    }
    // The engine has been destroyed by now, so errors logged during its teardown were still caught
    // and fail the run below.
    platform::Log::RemoveSink(sink);
    if (result.failure.empty() && !firstError.empty()) result.failure = "the game logged an error: " + firstError;
    if (!result.failure.empty()) result.report["failure"] = result.failure;
    return result;
}

}  // namespace Agrimo::Sim
