/*
 * Hands production, drag and boost events to the fish, which keeps its own state, and adds the
 * land's boost effect.
 */
#include "animation/FishDioramaAnimation.h"

#include "animation/FishAnimation.h"
#include "platform/render/ParticleEffect.h"

namespace Agrimo {

void FishDioramaAnimation::Produce() {
    if (auto* f = fish.Get()) f->Produce();
}

void FishDioramaAnimation::OnBeginDrag() {
    if (auto* f = fish.Get()) f->OnBeginDrag();
}

void FishDioramaAnimation::OnEndDrag() {
    if (auto* f = fish.Get()) f->OnEndDrag();
}

// The fish hears of both start and end of a boost; the effect is started only by true and is not
// restarted while playing.
void FishDioramaAnimation::OnBoost(bool isBoosted) {
    if (auto* f = fish.Get()) f->OnBoost(isBoosted);
    auto* fx = boostFX.Get();
    if (isBoosted && fx && !fx->IsPlaying()) fx->Play();
}

}  // namespace Agrimo
