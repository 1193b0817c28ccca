/*
 * Turns named recipes into samples and starts them as voices on the current device, with one
 * end-of-frame hook driving the background work. A clip moves from recipe to mix to samples to
 * device buffer, and Play forces the rest of that path when a sound is wanted early. Play and
 * DrainQueues both go through Start, which enforces the voice limit; music bypasses it and keeps
 * its own voice. Gaps, streaks and voice ends are measured in the engine's real time.
 */
#include "platform/audio/AudioService.h"

#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/SoundSynth.h"
#include "platform/input/TouchInput.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

namespace {

// Semitones of a major pentatonic run: any two neighbours sound well together.
constexpr int kStreakSemitones[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
constexpr int kStreakSteps = int(sizeof(kStreakSemitones) / sizeof(kStreakSemitones[0]));

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

AudioService::AudioService(Engine& engine) : engine_(engine), device_(std::make_unique<SilentAudioDevice>()) {
    hook_ = engine_.AddFrameHook(FramePhase::EndOfFrame, [this] { Frame(); });
}

AudioService::~AudioService() {
    // The hook captures this, so it is removed before the members go; the engine has to outlive
    // the service.
    engine_.RemoveFrameHook(hook_);
    StopMusic();
}

void AudioService::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (musicVoice_ != 0) device_->Stop(musicVoice_);
    musicVoice_ = 0;
    voices_.clear();
    device_ = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
    resumed_ = false;
    // Buffer ids belong to one device, so finished clips are uploaded again from their kept
    // samples; unfinished ones get 0 and are uploaded by FinishRender.
    for (auto& c : clips_) c->buffer = c->ready ? device_->Upload(c->name, c->samples) : 0;
    StartMusicIfReady();
}

void AudioService::SetDeviceOnFirstTouch(std::function<std::unique_ptr<AudioDevice>()> open) {
    openOnTouch_ = std::move(open);
    resumed_ = false;
}

std::string AudioService::DeviceState() const {
    return openOnTouch_ ? "waiting" : device_->State();
}

AudioService::Clip* AudioService::Find(const std::string& name) {
    for (auto& c : clips_) {
        if (c->name == name) return c.get();
    }
    return nullptr;
}

const AudioService::Clip* AudioService::Find(const std::string& name) const {
    for (const auto& c : clips_) {
        if (c->name == name) return c.get();
    }
    return nullptr;
}

double AudioService::Now() const {
    return engine_.GetTime().RealTimeSinceStartup();
}

void AudioService::Define(const std::string& name, SoundRecipe recipe) {
    Clip* clip = Find(name);
    if (!clip) {
        clips_.push_back(std::make_unique<Clip>());
        clip = clips_.back().get();
        clip->name = name;
    }
    clip->recipe = std::move(recipe);
    clip->mix.clear();
    clip->samples = {};
    clip->rendered = 0;
    clip->ready = false;
    clip->buffer = 0;
}

void AudioService::RenderSlice(Clip& clip, std::size_t samples) {
    const double began = WallSeconds();
    const int rate = SoundSynth::DefaultSampleRate;
    if (clip.mix.empty()) clip.mix.assign(SoundSynth::SampleCount(clip.recipe, rate), 0.f);
    // The end is capped at the mix size: 22050 samples at 6000 per call are rendered up to 6000,
    // 12000, 18000 and 22050. Callers can therefore pass the whole size to finish a half-rendered
    // clip.
    const std::size_t end = std::min(clip.mix.size(), clip.rendered + samples);
    SoundSynth::RenderInto(clip.recipe, rate, clip.rendered, end, clip.mix);
    clip.rendered = end;
    if (clip.rendered >= clip.mix.size()) FinishRender(clip);
    renderSeconds_ += WallSeconds() - began;
}

void AudioService::FinishRender(Clip& clip) {
    const int rate = SoundSynth::DefaultSampleRate;
    clip.samples = SoundSynth::Finish(clip.mix, clip.recipe.gain, rate);
    clip.mix = std::vector<float>();
    clip.duration = clip.samples.Seconds();
    clip.buffer = device_->Upload(clip.name, clip.samples);
    clip.ready = true;
}

bool AudioService::AllRendered() const {
    return std::all_of(clips_.begin(), clips_.end(), [](const auto& c) { return c->ready; });
}

void AudioService::RenderAll() {
    for (auto& c : clips_) {
        if (!c->ready)
            RenderSlice(*c, c->mix.empty() ? SoundSynth::SampleCount(c->recipe, SoundSynth::DefaultSampleRate)
                                           : c->mix.size());
    }
}

void AudioService::DropEndedVoices() {
    const double now = Now();
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [now](const Voice& v) { return v.endsAt <= now; }),
        voices_.end());
}

int AudioService::ActiveVoices() const {
    const double now = Now();
    return int(
        std::count_if(voices_.begin(), voices_.end(), [now](const Voice& v) { return v.endsAt > now; }));
}

bool AudioService::Start(Clip& clip, PlayOptions options) {
    DropEndedVoices();
    // A refusal comes before the streak and start times change, so the request can be retried
    // later without side effects.
    if (int(voices_.size()) >= limits_.maxVoices) return false;
    const double now = Now();
    if (options.streak) {
        // A first play is step 0 and unchanged; a repeat 0.3 s later is step 1, 2 semitones up, a
        // factor of about 1.12. The last step is 10, which caps the rise at 24 semitones, a factor
        // of 4.
        clip.streakStep = now - clip.lastStreak < limits_.streakWindow
                              ? std::min(clip.streakStep + 1, kStreakSteps - 1)
                              : 0;
        clip.lastStreak = now;
        options.pitch *= float(std::pow(2.0, kStreakSemitones[clip.streakStep] / 12.0));
    }
    clip.lastStart = now;
    const AudioDevice::VoiceId id = device_->Play(clip.buffer, {options.gain, options.pitch, false});
    // Voices end by the clock, not by asking the device: at pitch 2 a 0.4 s clip holds its slot
    // for 0.2 s. The floor of 0.25 keeps a zero or negative pitch out of the division.
    voices_.push_back({id, now + clip.duration / std::max(0.25f, options.pitch)});
    peakVoices_ = std::max(peakVoices_, int(voices_.size()));
    return true;
}

void AudioService::Play(const std::string& name, const PlayOptions& options) {
    if (muted_) return;
    Clip* clip = Find(name);
    if (!clip) return;
    if (!clip->ready)
        RenderSlice(*clip, clip->mix.empty()
                               ? SoundSynth::SampleCount(clip->recipe, SoundSynth::DefaultSampleRate)
                               : clip->mix.size());
    const double now = Now();
    // A request starts at once only when none is waiting, so it cannot overtake earlier ones. If
    // it is too early or the voice limit refuses it, it is queued with its request time.
    if (clip->queue.empty() && now - clip->lastStart >= limits_.minGap && Start(*clip, options)) return;
    if (int(clip->queue.size()) < limits_.maxQueued) clip->queue.emplace_back(now, options);
}

void AudioService::DrainQueues() {
    const double now = Now();
    for (auto& c : clips_) {
        while (!c->queue.empty() && now - c->queue.front().first > limits_.maxWait) c->queue.pop_front();
        if (c->queue.empty() || now - c->lastStart < limits_.minGap) continue;
        // Starts at most one request per clip and frame; when all voices are taken it stays in
        // front and is tried again until maxWait passes.
        if (Start(*c, c->queue.front().second)) c->queue.pop_front();
    }
}

void AudioService::PlayMusic(const std::string& name, float gain) {
    StopMusic();
    music_ = name;
    musicGain_ = gain;
    StartMusicIfReady();
}

// Called every frame, so a track that is still undefined, unrendered or muted starts once that
// changes. A nonzero musicVoice_ prevents a second copy.
void AudioService::StartMusicIfReady() {
    if (music_.empty() || musicVoice_ != 0 || muted_) return;
    Clip* clip = Find(music_);
    if (!clip || !clip->ready) return;
    musicVoice_ = device_->Play(clip->buffer, {musicGain_, 1.f, true});
}

void AudioService::StopMusic() {
    if (musicVoice_ != 0) device_->Stop(musicVoice_);
    musicVoice_ = 0;
    music_.clear();
}

void AudioService::SetMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    if (!muted_) {
        StartMusicIfReady();
        return;
    }
    for (const Voice& v : voices_) device_->Stop(v.id);
    voices_.clear();
    for (auto& c : clips_) c->queue.clear();
    if (musicVoice_ != 0) device_->Stop(musicVoice_);
    musicVoice_ = 0;  // the track stays chosen and starts again when unmuted
}

void AudioService::ResumeOnFirstTouch() {
    if (resumed_) return;
    const auto* input = engine_.FindService<TouchInput>();
    if (!input || (input->TouchCount() == 0 && !input->PointerPressedThisFrame())) return;
    if (openOnTouch_) {
        // The member is emptied before the call: a moved-from function has no guaranteed state,
        // and DeviceState reports "waiting" while it is set.
        auto open = std::move(openOnTouch_);
        openOnTouch_ = nullptr;
        SetDevice(open());
    }
    // Set after SetDevice, which clears the flag for a new device.
    resumed_ = true;
    device_->Resume();
}

void AudioService::RenderNextSlice() {
    for (auto& c : clips_) {
        if (c->ready) continue;
        RenderSlice(*c, limits_.samplesPerFrame);
        return;
    }
}

void AudioService::Frame() {
    ResumeOnFirstTouch();
    // The first frame is the one a player waits for at the start: background rendering begins with the next.
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
    } else {
        RenderNextSlice();
    }
    // Comes after rendering, so a track whose last slice was just finished starts in this same
    // frame.
    StartMusicIfReady();
    if (!muted_) DrainQueues();
}

}  // namespace platform
