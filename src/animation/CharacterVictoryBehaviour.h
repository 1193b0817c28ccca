// On a character's victory state: picks one of its victory animations at random on every entry.
#pragma once

#include "platform/animation/StateBehaviour.h"

namespace Agrimo {

class CharacterVictoryBehaviour : public platform::StateBehaviour {
public:
    explicit CharacterVictoryBehaviour(int numberOfAnimations) : numberOfAnimations(numberOfAnimations) {}

    // --- Authored
    int numberOfAnimations = 1;

    // Sets "VictoryAnimation" to a whole number in [0, numberOfAnimations).
    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
};

}  // namespace Agrimo
