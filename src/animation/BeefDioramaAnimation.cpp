/*
 * Forwards the land's production, drag and boost events to its cow, and does nothing for a cow or
 * effect whose handle is empty.
 */
#include "animation/BeefDioramaAnimation.h"

#include "animation/CowAnimation.h"
#include "platform/render/ParticleEffect.h"

namespace Agrimo {

void BeefDioramaAnimation::Produce() {
    if (auto* c = cow.Get()) c->Produce();
}

void BeefDioramaAnimation::OnBeginDrag() {
    if (auto* c = cow.Get()) c->Fly();
}

void BeefDioramaAnimation::OnEndDrag() {
    if (auto* c = cow.Get()) {
        // Cleared here because the cow's Idle only fires a trigger and leaves the flag alone.
        c->IsFlying = false;
        c->Idle();
    }
}

void BeefDioramaAnimation::OnBoost(bool isBoosted) {
    if (auto* c = cow.Get()) c->Boost(isBoosted);
    auto* fx = boostFX.Get();
    if (isBoosted && fx && !fx->IsPlaying()) fx->Play();
}

}  // namespace Agrimo
