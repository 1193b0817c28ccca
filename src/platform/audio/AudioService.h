// Plays named sounds through an AudioDevice (silent until one is set). Sounds are defined as recipes and
// rendered in the background a slice per frame from the second frame on (or at once when first played); a
// looping music track is started once its rendering is done. Bursts stay pleasant: each sound starts at most
// once per minimum gap (later requests wait in a short queue, the rest are dropped), no more than maxVoices
// sounds play at once, and a sound played as a streak rises in pitch along a pentatonic scale while the
// requests keep coming. Muting stops everything and plays nothing until unmuted. The first touch resumes a
// suspended device.
#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/core/Engine.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AudioLimits {
    int maxVoices = 8;
    double minGap = 0.05;                // seconds between two starts of one sound
    int maxQueued = 6;                   // waiting starts per sound; more are dropped
    double maxWait = 0.6;                // a queued start older than this is dropped
    double streakWindow = 0.9;           // a streak continues while its plays come closer than this
    std::size_t samplesPerFrame = 6000;  // background rendering per frame
};
struct AudioPlayOptions {
    float gain = 1.f;
    float pitch = 1.f;
    bool streak = false;  // rise in pitch with each close repeat
};

class AudioService final : public Service {
public:
    using Limits = AudioLimits;
    using PlayOptions = AudioPlayOptions;

    explicit AudioService(Engine& engine);
    ~AudioService() override;

    void SetDevice(std::unique_ptr<AudioDevice> device);
    // The device is opened by `open` at the first touch: a browser lets a page's audio start only after a
    // user gesture, and opening it then costs the first frame nothing. Until then nothing is heard.
    void SetDeviceOnFirstTouch(std::function<std::unique_ptr<AudioDevice>()> open);
    AudioDevice& Device() { return *device_; }
    // "waiting" while the device waits for the first touch, else the device's own state.
    std::string DeviceState() const;
    void SetLimits(const Limits& limits) { limits_ = limits; }
    const Limits& GetLimits() const { return limits_; }

    void Define(const std::string& name, SoundRecipe recipe);
    bool IsDefined(const std::string& name) const { return Find(name) != nullptr; }
    // Unknown names are ignored.
    void Play(const std::string& name, const PlayOptions& options = {});
    // Loops the sound as music once it is rendered; replaces any music playing.
    void PlayMusic(const std::string& name, float gain);
    void StopMusic();
    bool IsMusicPlaying() const { return musicVoice_ != 0; }

    void SetMuted(bool muted);
    bool IsMuted() const { return muted_; }

    // Sounds playing now (music not counted) and the most that ever played at once.
    int ActiveVoices() const;
    int PeakVoices() const { return peakVoices_; }
    // Real seconds spent rendering so far, and whether every defined sound is ready.
    double RenderSeconds() const { return renderSeconds_; }
    bool AllRendered() const;
    // Renders every sound that is still pending at once.
    void RenderAll();

private:
    struct Clip {
        std::string name;
        SoundRecipe recipe;
        std::vector<float> mix;  // rendering in progress
        SampleBuffer samples;    // once rendered; kept to upload again to a new device
        std::size_t rendered = 0;
        AudioDevice::BufferId buffer = 0;
        bool ready = false;
        double duration = 0.0;
        double lastStart = -1e9;
        double lastStreak = -1e9;
        int streakStep = 0;
        std::deque<std::pair<double, PlayOptions>> queue;  // (requested at, options)
    };
    struct Voice {
        AudioDevice::VoiceId id;
        double endsAt;
    };

    Clip* Find(const std::string& name);
    const Clip* Find(const std::string& name) const;
    double Now() const;
    void Frame();
    void ResumeOnFirstTouch();
    void RenderNextSlice();
    void RenderSlice(Clip& clip, std::size_t samples);
    void FinishRender(Clip& clip);
    bool Start(Clip& clip, PlayOptions options);
    void DrainQueues();
    void StartMusicIfReady();
    void DropEndedVoices();

    Engine& engine_;
    Engine::HookId hook_ = 0;
    std::unique_ptr<AudioDevice> device_;
    Limits limits_;
    std::vector<std::unique_ptr<Clip>> clips_;
    std::vector<Voice> voices_;
    int peakVoices_ = 0;
    bool muted_ = false;
    bool resumed_ = false;
    bool firstFrameDone_ = false;
    std::function<std::unique_ptr<AudioDevice>()> openOnTouch_;
    std::string music_;
    float musicGain_ = 1.f;
    AudioDevice::VoiceId musicVoice_ = 0;
    double renderSeconds_ = 0.0;
};

}  // namespace platform
