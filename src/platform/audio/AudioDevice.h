// What the audio service plays through: buffers uploaded once by name, voices started from them. Three
// kinds: OpenAlAudioDevice (speakers), SilentAudioDevice (no device: plays nothing) and RecordingAudioDevice
// (tests and the simulator: remembers what was played).
#pragma once

#include "platform/audio/SampleBuffer.h"

#include <cstdint>
#include <string>

namespace platform {

struct VoiceParams {
    float gain = 1.f;
    float pitch = 1.f;  // playback rate: 2 is an octave up
    bool loop = false;
};

class AudioDevice {
public:
    using BufferId = std::uint32_t;  // 0: none
    using VoiceId = std::uint32_t;   // 0: none

    virtual ~AudioDevice() = default;
    // False when nothing will be heard (no device).
    virtual bool IsAudible() const = 0;
    virtual BufferId Upload(const std::string& name, const SampleBuffer& buffer) = 0;
    virtual VoiceId Play(BufferId buffer, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Browsers keep audio suspended until the page gets a user gesture; called on the first touch.
    virtual void Resume() {}
    // "running", "suspended" or "none"; for logs and the page's tests.
    virtual std::string State() const { return IsAudible() ? "running" : "none"; }
};

}  // namespace platform
