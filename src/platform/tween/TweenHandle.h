// Refers to one running tween or delayed call. Cheap to copy and safe to keep after the tween has ended:
// IsActive() then answers false and every call is ignored. Empty when default-constructed.
#pragma once

#include "platform/tween/TweenControl.h"

namespace platform {

class TweenHandle : public TweenControl<TweenHandle> {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease) {
        if (auto* s = Slot()) s->ease = ease;
        return *this;
    }
    // loops: how many times the tween plays (1 = once, -1 = for ever); the delay is waited only once.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (auto* s = Slot()) {
            s->loops = loops < 0 ? -1 : std::max(1, loops);
            s->loopType = type;
        }
        return *this;
    }

private:
    friend class Tweens;
    using TweenControl::TweenControl;
};

}  // namespace platform
