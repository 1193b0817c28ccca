// Speakers through OpenAL (the system's library natively, the browser's Web Audio under emscripten): one
// OpenAL buffer per uploaded sound and a fixed set of sources as voices; when every source is busy the
// oldest voice gives way.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class OpenAlAudioDevice final : public AudioDevice {
public:
    static constexpr int SourceCount = 16;

    // The default output device, or nullptr with the reason in error.
    static std::unique_ptr<OpenAlAudioDevice> Open(std::string& error);
    // The default output device, or a silent one after one log line saying why.
    static std::unique_ptr<AudioDevice> OpenOrSilent();

    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    bool IsAudible() const override { return true; }
    BufferId Upload(const std::string& name, const SampleBuffer& buffer) override;
    VoiceId Play(BufferId buffer, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void Resume() override;
    std::string State() const override;

private:
    struct Handles;
    explicit OpenAlAudioDevice(std::unique_ptr<Handles> handles);
    int FreeSource() const;

    std::unique_ptr<Handles> al_;
    std::vector<VoiceId> sourceVoice_;    // the voice each source plays (0: idle)
    std::vector<std::uint64_t> started_;  // start order of each source's voice
    std::uint64_t starts_ = 0;
    VoiceId nextVoice_ = 1;
};

}  // namespace platform
