#include "platform/audio/AudioService.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr double kDt = 1.0 / 60;

SoundRecipe Blip(float seconds = 0.15f) {
    ToneLayer l;
    l.startHz = 880.f;
    l.endHz = 880.f;
    l.duration = seconds;
    return SoundRecipe{{l}, 1.f};
}

struct AudioScene {
    Engine engine{std::make_unique<ManualClock>()};
    AudioService& audio = engine.GetService<AudioService>();
    std::shared_ptr<const RecordingAudioDevice::Log> log;

    AudioScene() {
        auto device = std::make_unique<RecordingAudioDevice>();
        log = device->Recorded();
        audio.SetDevice(std::move(device));
        audio.Define("coin", Blip());
        engine.Step(kDt);
    }
};

}  // namespace

TEST(AudioService, PlaysDefinedSoundsByNameAndIgnoresUnknownOnes) {
    AudioScene s;
    s.audio.Play("coin");
    s.audio.Play("nothing");
    ASSERT_EQ(s.log->Names(), std::vector<std::string>{"coin"});
    EXPECT_FLOAT_EQ(s.log->played[0].params.pitch, 1.f);
    EXPECT_FALSE(s.log->played[0].params.loop);
}

TEST(AudioService, BurstBecomesARisingRunWithinTheVoiceLimit) {
    AudioScene s;
    AudioLimits limits;
    limits.maxVoices = 3;
    s.audio.SetLimits(limits);
    // Thirty arrivals within a quarter of a second.
    for (int frame = 0; frame < 15; ++frame) {
        for (int i = 0; i < 2; ++i) s.audio.Play("coin", {1.f, 1.f, true});
        s.engine.Step(kDt);
        EXPECT_LE(s.audio.ActiveVoices(), limits.maxVoices);
    }
    s.engine.StepSeconds(1.0, kDt);
    const auto& played = s.log->played;
    EXPECT_LE(s.audio.PeakVoices(), limits.maxVoices);
    EXPECT_GE(played.size(), 4u);
    EXPECT_LT(played.size(), 30u);
    for (std::size_t i = 1; i < played.size(); ++i) {
        EXPECT_GT(played[i].params.pitch, played[i - 1].params.pitch) << "step " << i;
    }
    EXPECT_LE(played.back().params.pitch, 4.01f);  // two octaves at most
}

TEST(AudioService, StreakStartsAgainAtItsBasePitchAfterAPause) {
    AudioScene s;
    s.audio.Play("coin", {1.f, 1.f, true});
    s.engine.StepSeconds(0.2, kDt);
    s.audio.Play("coin", {1.f, 1.f, true});
    s.engine.StepSeconds(2.0, kDt);
    s.audio.Play("coin", {1.f, 1.f, true});
    ASSERT_EQ(s.log->played.size(), 3u);
    EXPECT_GT(s.log->played[1].params.pitch, 1.f);
    EXPECT_FLOAT_EQ(s.log->played[2].params.pitch, 1.f);
}

TEST(AudioService, MutedPlaysNothingStopsWhatPlaysAndResumesTheMusicWhenUnmuted) {
    AudioScene s;
    s.audio.Define("music", Blip(2.f));
    s.audio.RenderAll();
    s.audio.PlayMusic("music", 0.3f);
    s.audio.Play("coin");
    ASSERT_EQ(s.log->played.size(), 2u);
    s.audio.SetMuted(true);
    EXPECT_EQ(s.log->stopped.size(), 2u);
    EXPECT_FALSE(s.audio.IsMusicPlaying());
    s.audio.Play("coin");
    s.engine.StepSeconds(1.0, kDt);
    EXPECT_EQ(s.log->played.size(), 2u);
    s.audio.SetMuted(false);
    ASSERT_EQ(s.log->played.size(), 3u);
    EXPECT_EQ(s.log->played[2].name, "music");
    EXPECT_TRUE(s.log->played[2].params.loop);
}

TEST(AudioService, LongSoundIsRenderedInSlicesAcrossFramesBeforeItLoops) {
    AudioScene s;
    AudioLimits limits;
    limits.samplesPerFrame = 22050;  // one second of sound per frame
    s.audio.SetLimits(limits);
    s.audio.Define("music", Blip(4.f));
    s.audio.PlayMusic("music", 0.3f);
    s.engine.StepFrames(3, kDt);
    EXPECT_FALSE(s.audio.IsMusicPlaying());
    EXPECT_FALSE(s.audio.AllRendered());
    s.engine.StepFrames(2, kDt);
    EXPECT_TRUE(s.audio.AllRendered());
    EXPECT_TRUE(s.audio.IsMusicPlaying());
}

TEST(AudioService, DeviceWaitingForTheFirstTouchOpensThenOnceWithWhatWasRenderedAndTheMusic) {
    Engine engine{std::make_unique<ManualClock>()};
    auto& audio = engine.GetService<AudioService>();
    auto& script = engine.GetService<TouchInput>().UseSource<ScriptedInput>();
    int opened = 0;
    std::shared_ptr<const RecordingAudioDevice::Log> log;
    audio.SetDeviceOnFirstTouch([&] {
        ++opened;
        auto device = std::make_unique<RecordingAudioDevice>();
        log = device->Recorded();
        return device;
    });
    audio.Define("music", Blip(1.f));
    audio.PlayMusic("music", 0.2f);
    audio.Play("music");  // before the touch: nothing to hear it on
    engine.StepFrames(10, kDt);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(audio.DeviceState(), "waiting");

    script.Tap({10.f, 10.f}).Wait(2).Tap({20.f, 20.f});
    engine.StepFrames(10, kDt);
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->resumes, 1);
    ASSERT_EQ(log->played.size(), 1u);
    EXPECT_TRUE(log->played[0].params.loop) << "the music starts on the new device";
    EXPECT_EQ(audio.DeviceState(), "running");
}

TEST(AudioService, BackgroundRenderingWaitsOutTheFirstFrameButASoundPlayedThenIsHeardAtOnce) {
    Engine engine{std::make_unique<ManualClock>()};
    auto& audio = engine.GetService<AudioService>();
    auto device = std::make_unique<RecordingAudioDevice>();
    const auto log = device->Recorded();
    audio.SetDevice(std::move(device));
    AudioLimits limits;
    limits.samplesPerFrame = 1 << 20;  // any pending sound in one slice
    audio.SetLimits(limits);
    audio.Define("music", Blip(0.5f));
    audio.Define("coin", Blip());
    audio.PlayMusic("music", 0.3f);

    engine.Step(kDt);
    EXPECT_FALSE(audio.AllRendered());
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.Play("coin");
    ASSERT_EQ(log->Names(), std::vector<std::string>{"coin"});

    engine.Step(kDt);
    EXPECT_TRUE(audio.AllRendered());
    EXPECT_TRUE(audio.IsMusicPlaying());
}
