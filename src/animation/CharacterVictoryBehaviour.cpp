/*
 * Draws a whole number from the engine's random source and hands it to the animator as a float.
 */
#include "animation/CharacterVictoryBehaviour.h"

#include "animation/AnimationParameters.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace Agrimo {

void CharacterVictoryBehaviour::OnStateEnter(platform::Animator& animator,
                                             const platform::AnimatorStateInfo& /*state*/) {
    // With numberOfAnimations at 3 the pick is 0, 1 or 2.
    const int pick = animator.GetEngine().GetRandom().Range(0, numberOfAnimations);
    animator.SetFloat(AnimationParameters::VictoryAnimation(), static_cast<float>(pick));
}

}  // namespace Agrimo
