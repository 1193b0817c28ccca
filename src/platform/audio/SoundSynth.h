// Renders a SoundRecipe into samples. Rendering can go in pieces (RenderInto with a sample range), so a long
// sound such as a music loop can be spread over several frames instead of stalling the first one.
#pragma once

#include "platform/audio/SampleBuffer.h"
#include "platform/audio/SoundRecipe.h"

#include <cstddef>
#include <vector>

namespace platform {

class SoundSynth {
public:
    static constexpr int DefaultSampleRate = 22050;

    // The whole sound at once.
    static SampleBuffer Render(const SoundRecipe& recipe, int sampleRate = DefaultSampleRate);
    // Samples needed for the whole recipe at this rate.
    static std::size_t SampleCount(const SoundRecipe& recipe, int sampleRate);
    // Mixes samples [begin, end) of the recipe into mix (sized SampleCount, float, not yet clipped).
    static void RenderInto(const SoundRecipe& recipe, int sampleRate, std::size_t begin, std::size_t end,
                           std::vector<float>& mix);
    // Clips the float mix to 16-bit samples.
    static SampleBuffer Finish(const std::vector<float>& mix, float gain, int sampleRate);
};

}  // namespace platform
