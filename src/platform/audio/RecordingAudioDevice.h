// A device for tests and the simulator: remembers every voice started (buffer name, gain, pitch, loop) and
// every stop, and plays nothing. The log is shared, so it can still be read after the service that owned the
// device has gone.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class RecordingAudioDevice final : public AudioDevice {
public:
    struct Played {
        std::string name;
        VoiceParams params;
        VoiceId voice = 0;
    };
    struct Log {
        std::vector<Played> played;
        std::vector<VoiceId> stopped;
        int resumes = 0;
        // Names in play order.
        std::vector<std::string> Names() const;
        std::map<std::string, int> CountsByName() const;
    };

    RecordingAudioDevice() : log_(std::make_shared<Log>()) {}
    std::shared_ptr<const Log> Recorded() const { return log_; }

    bool IsAudible() const override { return true; }
    BufferId Upload(const std::string& name, const SampleBuffer& buffer) override;
    VoiceId Play(BufferId buffer, const VoiceParams& params) override;
    void Stop(VoiceId voice) override { log_->stopped.push_back(voice); }
    void Resume() override { ++log_->resumes; }

    // Samples uploaded under a name (empty if none): lets tests listen to what was rendered.
    const SampleBuffer* Buffer(const std::string& name) const;

private:
    std::shared_ptr<Log> log_;
    std::vector<std::pair<std::string, SampleBuffer>> buffers_;
    VoiceId nextVoice_ = 1;
};

}  // namespace platform
