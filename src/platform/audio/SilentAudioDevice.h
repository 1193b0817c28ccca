// The device used when no audio output exists (CI, containers): accepts everything and plays nothing.
#pragma once

#include "platform/audio/AudioDevice.h"

namespace platform {

class SilentAudioDevice final : public AudioDevice {
public:
    bool IsAudible() const override { return false; }
    BufferId Upload(const std::string& /*name*/, const SampleBuffer& /*buffer*/) override {
        return ++buffers_;
    }
    VoiceId Play(BufferId /*buffer*/, const VoiceParams& /*params*/) override { return 0; }
    void Stop(VoiceId /*voice*/) override {}

private:
    BufferId buffers_ = 0;
};

}  // namespace platform
