/*
 * Stores uploads with their names and logs each accepted start in order, so a test can compare
 * names, parameters and counts. Buffer ids are positions in buffers_ plus one.
 */
#include "platform/audio/RecordingAudioDevice.h"

namespace platform {

std::vector<std::string> RecordingAudioDevice::Log::Names() const {
    std::vector<std::string> out;
    out.reserve(played.size());
    for (const auto& p : played) out.push_back(p.name);
    return out;
}

std::map<std::string, int> RecordingAudioDevice::Log::CountsByName() const {
    std::map<std::string, int> out;
    for (const auto& p : played) ++out[p.name];
    return out;
}

AudioDevice::BufferId RecordingAudioDevice::Upload(const std::string& name, const SampleBuffer& buffer) {
    buffers_.emplace_back(name, buffer);
    return static_cast<BufferId>(buffers_.size());
}

AudioDevice::VoiceId RecordingAudioDevice::Play(BufferId buffer, const VoiceParams& params) {
    // Id 0 and ids not handed out yet leave no entry in the log.
    if (buffer == 0 || buffer > buffers_.size()) return 0;
    const VoiceId voice = nextVoice_++;
    log_->played.push_back({buffers_[buffer - 1].first, params, voice});
    return voice;
}

const SampleBuffer* RecordingAudioDevice::Buffer(const std::string& name) const {
    for (const auto& [n, b] : buffers_) {
        // The pointer leads into buffers_, so a later Upload may invalidate it.
        if (n == name) return &b;
    }
    return nullptr;
}

}  // namespace platform
