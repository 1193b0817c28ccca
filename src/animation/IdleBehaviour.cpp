/*
 * Counts idle time and, after a randomised wait, switches the blend float to a bored variant at a
 * loop boundary. Near the end of a loop ResetIdle steps the odd target back to its even one and
 * draws the next wait. The damped write closing OnStateUpdate eases the float towards either.
 */
#include "animation/IdleBehaviour.h"

#include "animation/AnimationParameters.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

#include <cmath>

namespace Agrimo {

namespace {
float LoopFraction(const platform::AnimatorStateInfo& state) {
    // The whole part counts finished loops: 3.25 gives 0.25.
    return state.normalizedTime - std::floor(state.normalizedTime);
}
}  // namespace

void IdleBehaviour::OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& /*state*/) {
    ResetIdle(animator);
}

void IdleBehaviour::OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state) {
    const float dt = animator.UpdateDeltaTime();
    const float fraction = LoopFraction(state);
    if (!_isBored) {
        _idleTime += dt;
        // Start a bored loop only on a loop boundary so that the blend never cuts a motion in half.
        if (_idleTime > _timeUntilIsBored && fraction < 0.02f) {
            _isBored = true;
            const int r = animator.GetEngine().GetRandom().Range(0, numberOfBoredAnimation);
            _boredAnimationTargetValue = 2 * r + 1;
            // Undamped jump to the new variant's plain idle: for r = 1 the float goes to 2, then
            // eases to 3 without crossing other variants.
            animator.SetFloat(AnimationParameters::IdleAnimation(), static_cast<float>(2 * r));
        }
    } else if (fraction > 0.98f) {
        ResetIdle(animator);
    }
    animator.SetFloat(AnimationParameters::IdleAnimation(), static_cast<float>(_boredAnimationTargetValue),
                      DampTime, dt);
}

void IdleBehaviour::ResetIdle(platform::Animator& animator) {
    if (_isBored) --_boredAnimationTargetValue;
    _isBored = false;
    _idleTime = 0.f;
    _timeUntilIsBored = timeUntilIsBoredBase + animator.GetEngine().GetRandom().Range(-RandomValue, RandomValue);
}

}  // namespace Agrimo
