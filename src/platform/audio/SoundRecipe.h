// A sound described as a few layered voices, each a wave whose pitch glides from one frequency to another
// under an attack-hold-release envelope. Rendered into samples by SoundSynth; small enough to write by hand.
#pragma once

#include <vector>

namespace platform {

enum class Wave { Sine, Triangle, Square, Noise };

struct ToneLayer {
    Wave wave = Wave::Sine;
    float startHz = 440.f;
    float endHz = 440.f;       // the pitch glides exponentially from startHz to endHz (a chirp)
    float start = 0.f;         // seconds from the sound's start
    float duration = 0.1f;     // seconds, envelope included
    float attack = 0.005f;     // seconds to full gain
    float release = 0.05f;     // seconds of fade at the end
    float gain = 0.5f;         // 0..1
    float vibratoHz = 0.f;     // optional pitch wobble
    float vibratoDepth = 0.f;  // fraction of the pitch
};

struct SoundRecipe {
    std::vector<ToneLayer> layers;
    float gain = 1.f;  // applied to the mix
    // The length in seconds: the end of the last layer.
    float Duration() const {
        float end = 0.f;
        for (const auto& l : layers) end = l.start + l.duration > end ? l.start + l.duration : end;
        return end;
    }
};

}  // namespace platform
