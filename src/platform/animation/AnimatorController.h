// The authored, data-only description of an animation state machine: its parameters, its states with their
// transitions, the transitions from any state, and the state it starts in. One controller is shared by
// every animator that plays it (hold it in a shared_ptr); finish building it before the first animator uses
// it.
#pragma once

#include "platform/animation/AnimatorState.h"
#include "platform/animation/AnimatorTransition.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type;
    float defaultValue = 0.f;  // bools and triggers: non-zero is set; ints: the whole value
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    // A second parameter with a name already used is ignored (with a warning).
    AnimatorController& AddTrigger(std::string name);
    AnimatorController& AddBool(std::string name, bool value = false);
    AnimatorController& AddFloat(std::string name, float value = 0.f);
    AnimatorController& AddInt(std::string name, int value = 0);

    // The first state added is the default until SetDefaultState names another. Adding a name twice gives
    // back the existing state (with a warning).
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
    // Checked before the current state's own transitions, in the order added.
    AnimatorTransition& AddAnyStateTransition(std::string destination);
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    const std::string& DefaultState() const;
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const AnimatorParameter* FindParameter(std::string_view name) const;
    // Deques: references handed out by the builders stay valid as more are added.
    const std::deque<AnimatorState>& States() const { return states_; }
    // Index into States(), or -1.
    int FindState(std::string_view name) const;
    const std::deque<AnimatorTransition>& AnyStateTransitions() const { return anyState_; }

private:
    AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float value);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> anyState_;
    std::string defaultState_;
};

}  // namespace platform
