/*
 * Passes the land's events on to its chickens, skipping empty handles. A drag sends them into
 * flight and holds back their landing through CanLand.
 */
#include "animation/EggDioramaAnimation.h"

#include "animation/ChickenAnimation.h"
#include "platform/render/ParticleEffect.h"

namespace Agrimo {

void EggDioramaAnimation::Produce() {
    for (auto& h : chickens) {
        if (auto* c = h.Get()) c->Produce();
    }
}

void EggDioramaAnimation::OnBeginDrag() {
    for (auto& h : chickens) {
        if (auto* c = h.Get()) {
            c->Fly();
            // Keeps a chicken that catches up with the carried land in the air.
            c->CanLand = false;
        }
    }
}

// Only permits landing; each chicken comes down in its own update once within LandingDistance of
// home.
void EggDioramaAnimation::OnEndDrag() {
    for (auto& h : chickens) {
        if (auto* c = h.Get()) c->CanLand = true;
    }
}

void EggDioramaAnimation::OnRelease() {
    for (auto& h : chickens) {
        if (auto* c = h.Get()) c->OnRelease();
    }
}

void EggDioramaAnimation::OnBoost(bool isBoosted) {
    for (auto& h : chickens) {
        if (auto* c = h.Get()) c->Boost(isBoosted);
    }
    // Eggs come out at the start of a boost and again when it ends.
    if (auto* fx = eggFX.Get(); fx && !fx->IsPlaying()) fx->Play();
}

}  // namespace Agrimo
