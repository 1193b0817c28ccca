// The cost of the game's synthesised sounds: every short sound of the sound bank rendered at once (what a
// first play of each costs), the music loop alone, and one frame's background slice.
#include "content/SoundBank.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/SoundSynth.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ShortSoundsAllAtOnce(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const auto& [name, recipe] : Agrimo::SoundBank::Sounds()) {
            if (name == Agrimo::SoundBank::Music) continue;
            auto b = platform::SoundSynth::Render(recipe);
            samples += b.samples.size();
            benchmark::DoNotOptimize(b.samples.data());
        }
    }
    state.counters["samples"] = double(samples);
}
BENCHMARK(BM_ShortSoundsAllAtOnce)->Unit(benchmark::kMillisecond);

void BM_MusicLoop(benchmark::State& state) {
    const platform::SoundRecipe* music = nullptr;
    for (const auto& [name, recipe] : Agrimo::SoundBank::Sounds()) {
        if (name == Agrimo::SoundBank::Music) music = &recipe;
    }
    for (auto _ : state) {
        auto b = platform::SoundSynth::Render(*music);
        benchmark::DoNotOptimize(b.samples.data());
    }
    state.counters["seconds"] = music->Duration();
}
BENCHMARK(BM_MusicLoop)->Unit(benchmark::kMillisecond);

// One frame's share of the background rendering, at the service's default slice size.
void BM_MusicSlicePerFrame(benchmark::State& state) {
    const platform::SoundRecipe* music = nullptr;
    for (const auto& [name, recipe] : Agrimo::SoundBank::Sounds()) {
        if (name == Agrimo::SoundBank::Music) music = &recipe;
    }
    const int rate = platform::SoundSynth::DefaultSampleRate;
    std::vector<float> mix(platform::SoundSynth::SampleCount(*music, rate), 0.f);
    const std::size_t slice = platform::AudioLimits{}.samplesPerFrame;
    std::size_t at = 0;
    for (auto _ : state) {
        if (at + slice > mix.size()) at = 0;
        platform::SoundSynth::RenderInto(*music, rate, at, at + slice, mix);
        at += slice;
        benchmark::DoNotOptimize(mix.data());
    }
}
BENCHMARK(BM_MusicSlicePerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
