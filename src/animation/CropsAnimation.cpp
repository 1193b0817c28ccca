/*
 * Fires the same trigger on all crop animators of the land and schedules the regrowth as a delayed
 * routine. Produce and OnSpawn both cut the crops and lead to Build after RegrowDelay.
 */
#include "animation/CropsAnimation.h"

#include "animation/AnimationParameters.h"
#include "platform/animation/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "platform/routines/Routine.h"

namespace Agrimo {

void CropsAnimation::Trigger(int id) {
    for (auto& h : cropsAnimators) {
        if (auto* a = h.Get()) a->SetTrigger(id);
    }
}

void CropsAnimation::Produce() {
    Trigger(AnimationParameters::Produce());
    for (auto& h : cropsProduceFX) {
        if (auto* fx = h.Get()) fx->Play();
    }
    // The callback holds a handle and looks the component up again, so it does nothing if the
    // component is gone when the second is over.
    StartRoutine(platform::Routine().WaitSeconds(RegrowDelay).Then([self = platform::Handle<CropsAnimation>(this)] {
        auto* me = self.Get();
        if (!me) return;
        // A trigger set again during the wait must not cut the regrown crops.
        for (auto& h : me->cropsAnimators) {
            if (auto* a = h.Get()) a->ResetTrigger(AnimationParameters::Produce());
        }
        me->Build();
    }));
}

void CropsAnimation::Build() { Trigger(AnimationParameters::Spawn()); }

// Cuts the crops like Produce, but without the harvest effects.
void CropsAnimation::OnSpawn() {
    Trigger(AnimationParameters::Produce());
    StartRoutine(platform::Routine().WaitSeconds(RegrowDelay).Then([self = platform::Handle<CropsAnimation>(this)] {
        if (auto* me = self.Get()) me->Build();
    }));
}

// Sets a lasting speed, 3 while boosted and 1 after, and fires no trigger itself.
void CropsAnimation::OnBoost(bool isBoosted) {
    const float speed = isBoosted ? BoostSpeedAnimation : BaseSpeedAnimation;
    for (auto& h : cropsAnimators) {
        if (auto* a = h.Get()) a->SetFloat(AnimationParameters::AnimationBoostSpeed(), speed);
    }
}

}  // namespace Agrimo
