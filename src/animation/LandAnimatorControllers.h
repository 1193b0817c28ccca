// The animator controllers of the land animals and crops, authored in code: each has the triggers and
// floats its animation component fires, and states that those parameters switch between. One shared
// instance per kind, built on first use.
#pragma once

#include "platform/animation/AnimatorController.h"

#include <memory>

namespace Agrimo {

class LandAnimatorControllers {
public:
    // States "Idle" (default, with bored variants), "Produce", "Bounce"; triggers "Produce", "Idle", "Bounce".
    static std::shared_ptr<const platform::AnimatorController> Cow();
    // States "Idle" (default), "Fly", "Produce" (back to "Idle" after one pass, at "AnimationBoostSpeed");
    // triggers "Fly", "Idle", "Produce"; float "AnimationBoostSpeed" (1).
    static std::shared_ptr<const platform::AnimatorController> Chicken();
    // States "Swim" (default), "Bounce", "Produce"; triggers "Bounce", "Swim", "Produce".
    static std::shared_ptr<const platform::AnimatorController> Fish();
    // States "Grown" (default, swaying at "AnimationBoostSpeed"), "Harvested", "Growing" (to "Grown" after
    // one pass); triggers "Produce" (to "Harvested"), "Spawn" (to "Growing"); float "AnimationBoostSpeed".
    static std::shared_ptr<const platform::AnimatorController> Crop();
    // The bees of a hive: one looping state that turns their ring ("Body") round the hive.
    static std::shared_ptr<const platform::AnimatorController> Bees();
    // The farm's truck: "Idle" (default, the engine shaking the body a little) and "Leave" (the body drives
    // off along +z); trigger "Leave".
    static std::shared_ptr<const platform::AnimatorController> Truck();
    // A farm character: states "Idle" (default, bored variants) and "Victory" (variant by "VictoryAnimation"),
    // trigger "Victory" in, back to "Idle" after one pass.
    static std::shared_ptr<const platform::AnimatorController> Character();

    // Authored numbers of the idle states' bored variants.
    static constexpr float TimeUntilIsBored = 6.f;
    static constexpr int NumberOfBoredAnimations = 2;
    static constexpr int NumberOfVictoryAnimations = 3;
};

}  // namespace Agrimo
