// An authored transition of an animator controller: where it leads, the parameter conditions that must all
// hold, an optional exit time and the crossfade duration. Built with the chaining setters:
//   idle.AddTransition("Run").Trigger("Go").FloatGreater("Speed", 0.5f).Duration(0.2f);
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class AnimatorConditionMode {
    TriggerSet,
    BoolEquals,
    FloatGreater,
    FloatLess,
    IntEquals,
    IntNotEquals,
    IntGreater,
    IntLess
};

struct AnimatorCondition {
    AnimatorConditionMode mode;
    std::string parameter;
    float threshold = 0.f;  // float and int comparisons; bools: non-zero means true
};

class AnimatorTransition {
public:
    explicit AnimatorTransition(std::string destination) : destination(std::move(destination)) {}

    std::string destination;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits until the state's normalised time reaches exitTime. On a
    // looping state an exit time below 1 is reached once per loop, at that fraction of the loop, and the
    // conditions must hold in the update it is crossed.
    bool hasExitTime = false;
    float exitTime = 1.f;
    float duration = 0.f;  // crossfade seconds; 0 switches at once
    float offset = 0.f;    // normalised time the destination starts at
    // For transitions from any state: whether it may restart the state that already plays.
    bool canTransitionToSelf = false;

    // A trigger condition holds while the trigger is set; taking the transition resets its triggers.
    AnimatorTransition& Trigger(std::string name) {
        return Add(AnimatorConditionMode::TriggerSet, name, 0.f);
    }
    AnimatorTransition& BoolEquals(std::string name, bool value) {
        return Add(AnimatorConditionMode::BoolEquals, name, value ? 1.f : 0.f);
    }
    AnimatorTransition& FloatGreater(std::string name, float v) {
        return Add(AnimatorConditionMode::FloatGreater, name, v);
    }
    AnimatorTransition& FloatLess(std::string name, float v) {
        return Add(AnimatorConditionMode::FloatLess, name, v);
    }
    AnimatorTransition& IntEquals(std::string name, int v) {
        return Add(AnimatorConditionMode::IntEquals, name, v);
    }
    AnimatorTransition& IntNotEquals(std::string name, int v) {
        return Add(AnimatorConditionMode::IntNotEquals, name, v);
    }
    AnimatorTransition& IntGreater(std::string name, int v) {
        return Add(AnimatorConditionMode::IntGreater, name, v);
    }
    AnimatorTransition& IntLess(std::string name, int v) {
        return Add(AnimatorConditionMode::IntLess, name, v);
    }

    AnimatorTransition& ExitTime(float normalizedTime) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& Duration(float seconds) {
        duration = seconds;
        return *this;
    }
    AnimatorTransition& Offset(float normalizedTime) {
        offset = normalizedTime;
        return *this;
    }
    AnimatorTransition& CanTransitionToSelf(bool can) {
        canTransitionToSelf = can;
        return *this;
    }

private:
    AnimatorTransition& Add(AnimatorConditionMode mode, std::string& name, float threshold) {
        conditions.push_back(AnimatorCondition{mode, std::move(name), threshold});
        return *this;
    }
    AnimatorTransition& Add(AnimatorConditionMode mode, std::string& name, int threshold) {
        return Add(mode, name, static_cast<float>(threshold));
    }
};

}  // namespace platform
