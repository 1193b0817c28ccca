#include "platform/render/ParticleEffect.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void ParticleEffect::Play() {
    if (playing_) return;
    playing_ = true;
    everPlayed_ = true;
    time_ = 0.f;
    SleepUpdates(false);
}

void ParticleEffect::Stop() {
    if (!playing_) return;
    playing_ = false;
    sinceStop_ = 0.f;
}

bool ParticleEffect::IsAlive() const {
    return playing_ || (everPlayed_ && sinceStop_ < emission.startLifetime);
}

void ParticleEffect::OnEnable() {
    GetEngine().GetService<RenderWorld>().Add(*this);
    if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
    // A switched-off effect shows nothing: its particles go with it.
    playing_ = false;
    everPlayed_ = false;
    if (auto* world = GetEngine().FindService<RenderWorld>()) world->Remove(*this);
}

void ParticleEffect::OnUpdate() {
    float dt = GetEngine().GetTime().DeltaTime();
    if (!playing_) {
        sinceStop_ += dt;
        // Nothing changes any more until the next Play: its place in the pass waits for it.
        if (!IsAlive()) SleepUpdates(true);
        return;
    }
    time_ += dt;
    if (time_ < duration) return;
    if (looping && duration > 0.f) {
        while (time_ >= duration) time_ -= duration;
    } else {
        time_ = duration;
        Stop();
    }
}

}  // namespace platform
