/*
 * Describes sounds as plain data: small helpers fill in tone layers, layers are bundled into
 * recipes, and the recipes are gathered with their names in one table. Tone is the root of the
 * helpers; Note and Noise call it with fixed choices, and Arpeggio and MusicLoop build longer
 * phrases from them. The table is built on the first call to Sounds and kept, so Has and Install
 * read the same entries. No sample is computed here: Install hands the recipes to the audio
 * service. Times are in seconds, counted from the start of the sound.
 */
#include "content/SoundBank.h"

#include "platform/audio/AudioService.h"

#include <cmath>

namespace Agrimo {

namespace {

using platform::SoundRecipe;
using platform::ToneLayer;
using platform::Wave;

// Equal-tempered pitch of a note n semitones from A4.
float Semi(float n) {
    // Twelve semitones double the pitch: n = 12 gives 880 Hz, n = -12 gives 220 Hz, and n = 3
    // gives about 523 Hz.
    return 440.f * std::pow(2.f, n / 12.f);
}

// A negative release, the default, means "take 70% of the duration", so a 0.05 s touch fades over
// 0.035 s. An explicit 0 is kept as 0.
ToneLayer Tone(Wave wave, float fromHz, float toHz, float start, float duration, float gain,
               float attack = 0.004f, float release = -1.f) {
    ToneLayer l;
    l.wave = wave;
    l.startHz = fromHz;
    l.endHz = toHz;
    l.start = start;
    l.duration = duration;
    l.gain = gain;
    l.attack = attack;
    l.release = release < 0.f ? duration * 0.7f : release;
    return l;
}

ToneLayer Note(Wave wave, float hz, float start, float duration, float gain) {
    return Tone(wave, hz, hz, start, duration, gain);
}

// The attack is half of Tone's default, so that the burst starts more abruptly than the notes it
// accompanies.
ToneLayer Noise(float start, float duration, float gain) {
    return Tone(Wave::Noise, 1.f, 1.f, start, duration, gain, 0.002f);
}

SoundRecipe Recipe(std::vector<ToneLayer> layers, float gain = 1.f) {
    return SoundRecipe{std::move(layers), gain};
}

// An arpeggio of notes (semitones from A4) starting every `step` seconds.
void Arpeggio(std::vector<ToneLayer>& out, Wave wave, std::initializer_list<float> notes, float start,
              float step, float length, float gain) {
    // The step sets when notes start and the length how long each lasts, so they overlap when
    // length exceeds step. In "merge" (step 0.06, length 0.18) the fourth note starts at 0.18 and
    // ends at 0.36. Layers already in `out` stay.
    float at = start;
    for (float n : notes) {
        out.push_back(Note(wave, Semi(n), at, length, gain));
        at += step;
    }
}

// About eight seconds of a soft pentatonic tune over a slow bass, made to loop without a seam: every note
// ends before the loop does.
SoundRecipe MusicLoop() {
    constexpr float beat = 0.5f;
    const float melody[] = {3, 7, 10, 12, 10, 7, 5, 7, 3, 5, 7, 10, 7, 5, 3, -2};
    const float bass[] = {-21, -16, -18, -14};
    std::vector<ToneLayer> layers;
    // The counts 16 and 4 in the two loops match the array sizes by hand; a longer tune needs both
    // changed together. The last melody note runs from 7.5 to 7.95 s, and the last bass note from
    // 6 to 7.95 s, both inside the eight seconds.
    for (int i = 0; i < 16; ++i) {
        ToneLayer n = Tone(Wave::Triangle, Semi(melody[i]), Semi(melody[i]), i * beat, beat * 0.9f, 0.22f,
                           0.02f, beat * 0.6f);
        n.vibratoHz = 5.f;
        n.vibratoDepth = 0.004f;
        layers.push_back(n);
    }
    for (int i = 0; i < 4; ++i) {
        layers.push_back(Tone(Wave::Sine, Semi(bass[i]), Semi(bass[i]), i * 4 * beat, 4 * beat - 0.05f, 0.3f,
                              0.05f, 0.8f));
    }
    return Recipe(std::move(layers), 0.8f);
}

std::vector<std::pair<std::string, SoundRecipe>> Build() {
    std::vector<std::pair<std::string, SoundRecipe>> s;
    s.emplace_back("touch", Recipe({Tone(Wave::Sine, 1400.f, 1000.f, 0.f, 0.05f, 0.35f)}));
    s.emplace_back("pickUp",
                   Recipe({Tone(Wave::Triangle, 300.f, 700.f, 0.f, 0.12f, 0.45f), Noise(0.f, 0.04f, 0.08f)}));
    s.emplace_back("dropValid",
                   Recipe({Tone(Wave::Sine, 180.f, 90.f, 0.f, 0.16f, 0.7f), Noise(0.f, 0.06f, 0.18f),
                           Note(Wave::Triangle, Semi(7), 0.04f, 0.1f, 0.2f)}));
    s.emplace_back("dropInvalid", Recipe({Note(Wave::Square, 196.f, 0.f, 0.1f, 0.3f),
                                          Note(Wave::Square, 165.f, 0.11f, 0.16f, 0.3f)}));
    // Arpeggio appends to a vector, which a braced list cannot express, so such sounds are built
    // in a lambda that is called on the spot.
    s.emplace_back("merge", [] {
        std::vector<ToneLayer> l;
        Arpeggio(l, Wave::Triangle, {3, 7, 10, 15}, 0.f, 0.06f, 0.18f, 0.35f);
        l.push_back(Noise(0.f, 0.05f, 0.1f));
        return Recipe(std::move(l));
    }());
    s.emplace_back("harvestPop",
                   Recipe({Tone(Wave::Sine, 400.f, 1100.f, 0.f, 0.08f, 0.6f), Noise(0.f, 0.03f, 0.15f)}));
    s.emplace_back("coin", Recipe({Note(Wave::Square, Semi(26), 0.f, 0.06f, 0.22f),
                                   Note(Wave::Square, Semi(31), 0.05f, 0.14f, 0.22f)}));
    s.emplace_back("star", Recipe({Tone(Wave::Sine, Semi(24), Semi(31), 0.f, 0.12f, 0.35f),
                                   Note(Wave::Triangle, Semi(36), 0.02f, 0.12f, 0.12f)}));
    s.emplace_back("claim", [] {
        std::vector<ToneLayer> l;
        Arpeggio(l, Wave::Square, {15, 19, 22, 27}, 0.f, 0.05f, 0.16f, 0.16f);
        l.push_back(Noise(0.f, 0.12f, 0.06f));
        return Recipe(std::move(l));
    }());
    s.emplace_back("fanfare", [] {
        std::vector<ToneLayer> l;
        Arpeggio(l, Wave::Square, {3, 7, 10}, 0.f, 0.12f, 0.14f, 0.2f);
        // The chord enters at 0.36, where a fourth arpeggio note would fall (3 x 0.12), and holds
        // for 0.5 s.
        l.push_back(Note(Wave::Square, Semi(15), 0.36f, 0.5f, 0.22f));
        l.push_back(Note(Wave::Triangle, Semi(3), 0.36f, 0.5f, 0.25f));
        l.push_back(Note(Wave::Triangle, Semi(10), 0.36f, 0.5f, 0.2f));
        return Recipe(std::move(l));
    }());
    s.emplace_back("purchase",
                   Recipe({Noise(0.f, 0.05f, 0.2f), Note(Wave::Square, Semi(19), 0.03f, 0.08f, 0.2f),
                           Note(Wave::Square, Semi(24), 0.09f, 0.16f, 0.2f)}));
    s.emplace_back("upgrade", Recipe({Tone(Wave::Triangle, Semi(3), Semi(27), 0.f, 0.35f, 0.35f),
                                      Note(Wave::Sine, Semi(27), 0.3f, 0.2f, 0.25f)}));
    s.emplace_back("expansion", [] {
        std::vector<ToneLayer> l;
        // The noise swells for 0.1 s, and the arpeggio starts as the swell ends.
        l.push_back(Tone(Wave::Noise, 1.f, 1.f, 0.f, 0.4f, 0.12f, 0.1f, 0.3f));
        Arpeggio(l, Wave::Triangle, {-2, 3, 7, 10, 15}, 0.1f, 0.08f, 0.3f, 0.28f);
        return Recipe(std::move(l));
    }());
    s.emplace_back(
        "truckHorn",
        Recipe({Note(Wave::Square, 233.f, 0.f, 0.22f, 0.25f), Note(Wave::Square, 294.f, 0.f, 0.22f, 0.2f),
                Note(Wave::Square, 233.f, 0.3f, 0.4f, 0.25f), Note(Wave::Square, 294.f, 0.3f, 0.4f, 0.2f)}));
    s.emplace_back("popupOpen", Recipe({Tone(Wave::Sine, 500.f, 900.f, 0.f, 0.1f, 0.35f)}));
    s.emplace_back("popupClose", Recipe({Tone(Wave::Sine, 800.f, 420.f, 0.f, 0.1f, 0.3f)}));
    s.emplace_back("locked", Recipe({Note(Wave::Triangle, 220.f, 0.f, 0.07f, 0.4f),
                                     Note(Wave::Triangle, 207.f, 0.08f, 0.1f, 0.4f)}));
    s.emplace_back("nudge", Recipe({Tone(Wave::Triangle, 330.f, 280.f, 0.f, 0.09f, 0.4f)}));
    // Music stays the last entry, as the header promises to readers of Sounds.
    s.emplace_back(SoundBank::Music, MusicLoop());
    return s;
}

}  // namespace

const std::vector<std::pair<std::string, platform::SoundRecipe>>& SoundBank::Sounds() {
    // Built once, on first use; the reference returned stays valid for the rest of the program.
    static const auto sounds = Build();
    return sounds;
}

bool SoundBank::Has(const std::string& name) {
    // A linear scan with exact, case-sensitive comparison. It is also enough to trigger the
    // building of the table.
    for (const auto& [n, r] : Sounds()) {
        if (n == name) return true;
    }
    return false;
}

void SoundBank::Install(platform::AudioService& audio) {
    for (const auto& [name, recipe] : Sounds()) audio.Define(name, recipe);
}

}  // namespace Agrimo
