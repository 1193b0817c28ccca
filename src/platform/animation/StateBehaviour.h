// Script attached to an animator state: told when the state is entered, on every update while it plays,
// and when it is left. Each animator gets its own instances (a controller stores only how to make them),
// so a behaviour may keep per-animator fields.
// Entry comes when a transition into the state starts; exit when the state stops contributing (the end of
// the transition out of it, a Play() jump or a controller change). Each entry has one exit unless the
// animator is destroyed first. Updates do not come in the update of entry. A behaviour may set parameters;
// it must not change the controller or Play() a state.
#pragma once

#include "platform/animation/AnimatorStateInfo.h"

namespace platform {

class Animator;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;

    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

}  // namespace platform
