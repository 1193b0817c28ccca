// Mono 16-bit samples at one rate: what a sound is once rendered, ready for a device to upload.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct SampleBuffer {
    std::vector<std::int16_t> samples;
    int sampleRate = 22050;
    double Seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

}  // namespace platform
