/*
 * Turns a recipe of tone layers into 16-bit samples. SampleCount sizes a float buffer, RenderInto
 * adds each layer's wave, shaped by its envelope and gain, to a range of it, and Finish scales,
 * clips and converts the sum. A sample is worked out from its index alone, with no oscillator
 * state carried along, which is what lets ranges be rendered in separate calls. Since RenderInto
 * adds, the buffer must start at zero and a range must be rendered only once.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

constexpr double kTwoPi = 6.283185307179586;

float Envelope(const ToneLayer& l, double t) {
    // The end is exclusive, so untilEnd below stays above zero.
    if (t < 0.0 || t >= l.duration) return 0.f;
    float e = 1.f;
    if (l.attack > 0.f && t < l.attack) e = float(t / l.attack);
    const double untilEnd = l.duration - t;
    // Taking the smaller ramp lets attack and release overlap: with duration 1 and both at 0.8,
    // the peak is 0.625 at t = 0.5.
    if (l.release > 0.f && untilEnd < l.release) e = std::min(e, float(untilEnd / l.release));
    return e;
}

// Noise that depends only on the sample index, so rendering in pieces gives the same samples as at once.
float NoiseAt(std::size_t i) {
    std::uint32_t x = static_cast<std::uint32_t>(i) * 747796405u + 2891336453u;
    x = ((x >> ((x >> 28u) + 4u)) ^ x) * 277803737u;
    x = (x >> 22u) ^ x;
    return float(x) / 2147483648.f - 1.f;
}

float WaveAt(Wave wave, double phase, std::size_t sampleIndex) {
    const double frac = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return float(std::sin(kTwoPi * frac));
        case Wave::Triangle:
            return float(frac < 0.5 ? 4.0 * frac - 1.0 : 3.0 - 4.0 * frac);
        case Wave::Square:
            return frac < 0.5 ? 0.6f : -0.6f;  // softened: a full square is harsh
        case Wave::Noise:
            return NoiseAt(sampleIndex);
    }
    return 0.f;
}

// Phase (in cycles) at time t of a tone gliding exponentially from f0 to f1 over d seconds: the integral
// of f0 * (f1/f0)^(t/d).
double GlidePhase(double f0, double f1, double d, double t) {
    // Equal frequencies would make k zero and the division below 0 / 0.
    if (d <= 0.0 || std::abs(f1 - f0) < 1e-6) return f0 * t;
    const double k = std::log(f1 / f0) / d;
    return f0 * (std::exp(k * t) - 1.0) / k;
}

}  // namespace

std::size_t SoundSynth::SampleCount(const SoundRecipe& recipe, int sampleRate) {
    return static_cast<std::size_t>(std::ceil(double(recipe.Duration()) * sampleRate));
}

void SoundSynth::RenderInto(const SoundRecipe& recipe, int sampleRate, std::size_t begin, std::size_t end,
                            std::vector<float>& mix) {
    end = std::min(end, mix.size());
    const double rate = double(sampleRate);
    for (const auto& l : recipe.layers) {
        // Rounding outwards may include a sample just outside the layer; Envelope gives 0 there.
        const auto first =
            std::max(begin, static_cast<std::size_t>(std::max(0.0, std::floor(l.start * rate))));
        const auto last = std::min(end, static_cast<std::size_t>(std::ceil((l.start + l.duration) * rate)));
        // The floor of 1 Hz keeps the ratio and logarithm in GlidePhase finite.
        const double f0 = std::max(1.f, l.startHz);
        const double f1 = std::max(1.f, l.endHz);
        for (std::size_t i = first; i < last; ++i) {
            const double t = double(i) / rate - l.start;
            const float e = Envelope(l, t);
            if (e <= 0.f) continue;
            double phase = GlidePhase(f0, f1, l.duration, t);
            if (l.vibratoHz > 0.f) {
                // This is the integral of a frequency swing of vibratoDepth * f0, so the depth is
                // a fraction of the start frequency.
                phase += l.vibratoDepth * f0 / (kTwoPi * l.vibratoHz) * std::sin(kTwoPi * l.vibratoHz * t);
            }
            mix[i] += l.gain * e * WaveAt(l.wave, phase, i);
        }
    }
}

SampleBuffer SoundSynth::Finish(const std::vector<float>& mix, float gain, int sampleRate) {
    SampleBuffer out;
    out.sampleRate = sampleRate;
    out.samples.resize(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // Clamping first keeps the product within the 16-bit range.
        const float v = std::clamp(mix[i] * gain, -1.f, 1.f);
        out.samples[i] = static_cast<std::int16_t>(std::lround(v * 32767.f));
    }
    return out;
}

SampleBuffer SoundSynth::Render(const SoundRecipe& recipe, int sampleRate) {
    std::vector<float> mix(SampleCount(recipe, sampleRate), 0.f);
    RenderInto(recipe, sampleRate, 0, mix.size(), mix);
    return Finish(mix, recipe.gain, sampleRate);
}

}  // namespace platform
