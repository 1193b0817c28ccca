#include "platform/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace platform;

namespace {

int ZeroCrossings(const SampleBuffer& b, std::size_t begin, std::size_t end) {
    int n = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        if ((b.samples[i - 1] < 0) != (b.samples[i] < 0)) ++n;
    }
    return n;
}

SoundRecipe Tone(Wave wave, float from, float to, float seconds) {
    ToneLayer l;
    l.wave = wave;
    l.startHz = from;
    l.endHz = to;
    l.duration = seconds;
    l.attack = 0.01f;
    l.release = 0.02f;
    l.gain = 0.8f;
    return SoundRecipe{{l}, 1.f};
}

}  // namespace

TEST(SoundSynth, ToneHasItsLengthLoudnessAndPitchAndFadesInAndOut) {
    const SampleBuffer b = SoundSynth::Render(Tone(Wave::Sine, 441.f, 441.f, 0.5f), 22050);
    ASSERT_EQ(b.samples.size(), 11025u);
    EXPECT_EQ(b.samples.front(), 0);
    EXPECT_LT(std::abs(b.samples.back()), 200);
    const auto peak = *std::max_element(b.samples.begin(), b.samples.end());
    EXPECT_NEAR(peak, 0.8 * 32767, 300);
    // 441 Hz: two zero crossings per cycle, about 220 cycles in 0.5 s.
    EXPECT_NEAR(ZeroCrossings(b, 0, b.samples.size()), 441, 4);
}

TEST(SoundSynth, ChirpRisesFromItsStartToItsEndPitch) {
    const SampleBuffer b = SoundSynth::Render(Tone(Wave::Sine, 300.f, 1200.f, 1.f), 22050);
    const int early = ZeroCrossings(b, 0, 2205);                                   // first tenth
    const int late = ZeroCrossings(b, b.samples.size() - 2205, b.samples.size());  // last tenth
    EXPECT_NEAR(early, 2 * 0.1 * 330, 8);
    EXPECT_NEAR(late, 2 * 0.1 * 1130, 20);
}

TEST(SoundSynth, RenderingInPiecesGivesTheSameSamplesAsAtOnce) {
    SoundRecipe r = Tone(Wave::Noise, 1.f, 1.f, 0.3f);
    ToneLayer square = r.layers[0];
    square.wave = Wave::Square;
    square.startHz = 200.f;
    square.endHz = 90.f;
    square.start = 0.1f;
    square.vibratoHz = 6.f;
    square.vibratoDepth = 0.05f;
    r.layers.push_back(square);
    const SampleBuffer whole = SoundSynth::Render(r, 22050);
    std::vector<float> mix(SoundSynth::SampleCount(r, 22050), 0.f);
    for (std::size_t at = 0; at < mix.size(); at += 777) SoundSynth::RenderInto(r, 22050, at, at + 777, mix);
    EXPECT_EQ(SoundSynth::Finish(mix, r.gain, 22050).samples, whole.samples);
}

TEST(SoundSynth, LoudMixIsClippedNotWrapped) {
    SoundRecipe r = Tone(Wave::Square, 100.f, 100.f, 0.1f);
    r.gain = 4.f;
    const SampleBuffer b = SoundSynth::Render(r, 22050);
    EXPECT_EQ(*std::max_element(b.samples.begin(), b.samples.end()), 32767);
    EXPECT_EQ(*std::min_element(b.samples.begin(), b.samples.end()), -32767);
}
