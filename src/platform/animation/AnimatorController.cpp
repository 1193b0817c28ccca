/*
 * Fills and searches the tables of a state machine description by name. AddParameter and AddState
 * first scan for the name, so a repeated declaration adds nothing; transitions from any state skip
 * that check and may share a destination. The typed parameter builders all go through
 * AddParameter, which holds every default as a float.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/log/Log.h"

namespace platform {

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     float value) {
    if (FindParameter(name)) {
        Log::Warning("animator controller '{}': parameter '{}' is declared twice; the first is kept", name_,
                     name);
        return *this;
    }
    parameters_.push_back(AnimatorParameter{std::move(name), type, value});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter(std::move(name), AnimatorParameterType::Trigger, 0.f);
}

AnimatorController& AnimatorController::AddBool(std::string name, bool value) {
    return AddParameter(std::move(name), AnimatorParameterType::Bool, value ? 1.f : 0.f);
}

AnimatorController& AnimatorController::AddFloat(std::string name, float value) {
    return AddParameter(std::move(name), AnimatorParameterType::Float, value);
}

AnimatorController& AnimatorController::AddInt(std::string name, int value) {
    // A float holds whole numbers exactly only up to 16777216 in size; 16777217 would be stored as
    // 16777216.
    return AddParameter(std::move(name), AnimatorParameterType::Int, static_cast<float>(value));
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    int existing = FindState(name);
    if (existing >= 0) {
        Log::Warning("animator controller '{}': state '{}' is added twice; the first is kept", name_, name);
        // The clip passed in is dropped here, and whatever the caller chains on the result changes
        // the first state.
        return states_[static_cast<std::size_t>(existing)];
    }
    return states_.emplace_back(std::move(name), std::move(clip));
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string destination) {
    return anyState_.emplace_back(std::move(destination));
}

const std::string& AnimatorController::DefaultState() const {
    // Static, because the function returns a reference that must outlive the call even when there
    // are no states.
    static const std::string none;
    // A name set explicitly is returned without looking it up, so it may be set before its state
    // is added.
    if (!defaultState_.empty()) return defaultState_;
    return states_.empty() ? none : states_.front().name;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace platform
