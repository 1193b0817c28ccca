/*
 * Plays uploaded sounds through a fixed pool of OpenAL sources. Open acquires device, context and
 * sources in that order and undoes what it has on failure, so the constructor receives a complete
 * set of handles. Upload and Play hand out the class's own numbers instead of OpenAL names: a
 * buffer id is a position plus one, and a voice id is a running count that Stop looks up among the
 * sources.
 */
#include "platform/audio/OpenAlAudioDevice.h"

#include "platform/audio/AudioContext.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/log/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

struct OpenAlAudioDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> sources;
    std::vector<ALuint> buffers;
};

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string& error) {
    auto h = std::make_unique<Handles>();
    audio_context::MuteLibraryOutput();
    h->device = alcOpenDevice(nullptr);
    audio_context::RestoreLibraryOutput();
    if (!h->device) {
        error = "no audio output device";
        return nullptr;
    }
    h->context = alcCreateContext(h->device, nullptr);
    if (!h->context || !alcMakeContextCurrent(h->context)) {
        error = "the audio device refused a context";
        if (h->context) alcDestroyContext(h->context);
        alcCloseDevice(h->device);
        return nullptr;
    }
    h->sources.resize(SourceCount);
    alGenSources(SourceCount, h->sources.data());
    if (alGetError() != AL_NO_ERROR) {
        error = "the audio device has no voices";
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(h->context);
        alcCloseDevice(h->device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(h)));
}

std::unique_ptr<AudioDevice> OpenAlAudioDevice::OpenOrSilent() {
    std::string error;
    if (auto device = Open(error)) return device;
    Log::Info("audio: {}; running silent", error);
    return std::make_unique<SilentAudioDevice>();
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Handles> handles)
    : al_(std::move(handles)), sourceVoice_(SourceCount, 0), started_(SourceCount, 0) {}

// Sources go before buffers because OpenAL refuses to delete a buffer still attached to a source.
// Both need the current context, which is detached and destroyed only afterwards, before the
// device closes.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    for (ALuint s : al_->sources) alSourceStop(s);
    alDeleteSources(static_cast<ALsizei>(al_->sources.size()), al_->sources.data());
    if (!al_->buffers.empty())
        alDeleteBuffers(static_cast<ALsizei>(al_->buffers.size()), al_->buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(al_->context);
    alcCloseDevice(al_->device);
}

AudioDevice::BufferId OpenAlAudioDevice::Upload(const std::string& /*name*/, const SampleBuffer& buffer) {
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(id, AL_FORMAT_MONO16, buffer.samples.data(),
                 static_cast<ALsizei>(buffer.samples.size() * sizeof(std::int16_t)), buffer.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    al_->buffers.push_back(id);
    // The first buffer gets id 1, leaving 0 for failure; entries stay in the list until
    // destruction, so ids remain valid.
    return static_cast<BufferId>(al_->buffers.size());
}

// Returns the first source that is not playing. If all 16 play, it picks the lowest start number:
// with source 0 at start 17 and source 1 at start 2, source 1 is cut off. A looping voice gets no
// exception.
int OpenAlAudioDevice::FreeSource() const {
    int oldest = 0;
    for (int i = 0; i < SourceCount; ++i) {
        ALint state = AL_STOPPED;
        alGetSourcei(al_->sources[std::size_t(i)], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) return i;
        if (started_[std::size_t(i)] < started_[std::size_t(oldest)]) oldest = i;
    }
    return oldest;
}

AudioDevice::VoiceId OpenAlAudioDevice::Play(BufferId buffer, const VoiceParams& params) {
    if (buffer == 0 || buffer > al_->buffers.size()) return 0;
    const int i = FreeSource();
    const ALuint source = al_->sources[std::size_t(i)];
    // OpenAL rejects a new buffer on a playing source, so the source is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(al_->buffers[buffer - 1]));
    alSourcef(source, AL_GAIN, std::max(0.f, params.gain));
    alSourcef(source, AL_PITCH, std::clamp(params.pitch, 0.25f, 4.f));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // With a fresh number for each start, a Stop for a voice whose source has been reused matches
    // nothing and leaves the newer sound alone.
    const VoiceId voice = nextVoice_++;
    sourceVoice_[std::size_t(i)] = voice;
    started_[std::size_t(i)] = ++starts_;
    return voice;
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
    for (int i = 0; i < SourceCount; ++i) {
        if (sourceVoice_[std::size_t(i)] != voice) continue;
        alSourceStop(al_->sources[std::size_t(i)]);
        sourceVoice_[std::size_t(i)] = 0;
    }
}

void OpenAlAudioDevice::Resume() {
    audio_context::Resume();
}

std::string OpenAlAudioDevice::State() const {
    return audio_context::IsSuspended() ? "suspended" : "running";
}

}  // namespace platform
