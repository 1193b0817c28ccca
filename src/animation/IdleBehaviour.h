// On the idle state of an animal's state machine: after a while idle the animal gets bored and plays one of
// its bored variants for a loop, then settles back. Drives the float "IdleAnimation": even values blend the
// plain idle of variant r (2r), odd values its bored animation (2r + 1); changes start and end on loop
// boundaries and are damped.
#pragma once

#include "platform/animation/StateBehaviour.h"

namespace Agrimo {

class IdleBehaviour : public platform::StateBehaviour {
public:
    static constexpr float DampTime = 0.2f;
    static constexpr float RandomValue = 1.f;

    IdleBehaviour(float timeUntilIsBoredBase, int numberOfBoredAnimation)
        : timeUntilIsBoredBase(timeUntilIsBoredBase), numberOfBoredAnimation(numberOfBoredAnimation) {}

    // --- Authored
    float timeUntilIsBoredBase = 5.f;
    int numberOfBoredAnimation = 1;

    bool IsBored() const { return _isBored; }
    int BoredAnimationTargetValue() const { return _boredAnimationTargetValue; }
    float TimeUntilIsBored() const { return _timeUntilIsBored; }

    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;

private:
    void ResetIdle(platform::Animator& animator);

    bool _isBored = false;
    float _idleTime = 0.f;
    int _boredAnimationTargetValue = 0;
    float _timeUntilIsBored = 0.f;
};

}  // namespace Agrimo
