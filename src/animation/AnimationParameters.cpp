/*
 * Turns parameter names into the integer ids that the animation classes pass to SetTrigger,
 * ResetTrigger and SetFloat. Each function keeps its id in a local static, so the lookup runs at
 * the first call and not during program start-up. The string has to match the parameter's name in
 * the animator.
 */
#include "animation/AnimationParameters.h"

#include "platform/animation/Animator.h"

namespace Agrimo {

int AnimationParameters::Produce() {
    static const int id = platform::Animator::IdOf("Produce");
    return id;
}
int AnimationParameters::Idle() {
    static const int id = platform::Animator::IdOf("Idle");
    return id;
}
int AnimationParameters::Bounce() {
    static const int id = platform::Animator::IdOf("Bounce");
    return id;
}
int AnimationParameters::Fly() {
    static const int id = platform::Animator::IdOf("Fly");
    return id;
}
int AnimationParameters::Swim() {
    static const int id = platform::Animator::IdOf("Swim");
    return id;
}
int AnimationParameters::Spawn() {
    static const int id = platform::Animator::IdOf("Spawn");
    return id;
}
// A float parameter, set through SetFloat; Produce, Idle or Fly are fired as triggers.
int AnimationParameters::AnimationBoostSpeed() {
    static const int id = platform::Animator::IdOf("AnimationBoostSpeed");
    return id;
}
int AnimationParameters::IdleAnimation() {
    static const int id = platform::Animator::IdOf("IdleAnimation");
    return id;
}
int AnimationParameters::VictoryAnimation() {
    static const int id = platform::Animator::IdOf("VictoryAnimation");
    return id;
}

}  // namespace Agrimo
