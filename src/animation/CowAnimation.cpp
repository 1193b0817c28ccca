/*
 * Turns calls from the land's behaviour into animator triggers, while two flags record whether the
 * cow is carried or boosted.
 */
#include "animation/CowAnimation.h"

#include "animation/AnimationParameters.h"
#include "platform/animation/Animator.h"

namespace Agrimo {

void CowAnimation::Trigger(int id) {
    if (auto* a = animator.Get()) a->SetTrigger(id);
}

void CowAnimation::Idle() { Trigger(AnimationParameters::Idle()); }

void CowAnimation::Produce() { Trigger(AnimationParameters::Produce()); }

void CowAnimation::Fly() {
    IsFlying = true;
    Trigger(AnimationParameters::Bounce());
}

// The end of a boost also clears IsFlying, which Idle by itself does not touch.
void CowAnimation::Boost(bool isBoosted) {
    _isProducing = isBoosted;
    if (isBoosted) {
        Produce();
    } else {
        Idle();
        IsFlying = false;
    }
}

}  // namespace Agrimo
