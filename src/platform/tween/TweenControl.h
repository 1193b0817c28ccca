// The controls that tweens and sequences share: callbacks, start delay, clock, kill and complete. Setters
// return the handle so calls chain; on a handle whose tween has ended they do nothing.
#pragma once

#include "platform/tween/TweenRef.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace platform {

template <class Derived>
class TweenControl : public detail::TweenRef {
public:
    // Ends the tween. complete: first jump to the end values and fire the completion callback. The kill
    // callback fires in both cases. Harmless on an ended tween, also from inside the tween's own callbacks.
    void Kill(bool complete = false) const { KillRef(complete); }
    void Complete() const { KillRef(true); }

    // Seconds before the tween starts; its start values are read when the delay is over.
    Derived& SetDelay(float seconds) {
        if (auto* s = Slot()) s->delay = std::max(0.f, seconds);
        return Self();
    }
    Derived& SetTimeMode(TimeMode mode) {
        if (auto* s = Slot()) s->timeMode = mode;
        return Self();
    }

    // When the delay is over and the start values have been read.
    Derived& OnStart(std::function<void()> fn) { return Set(&detail::TweenSlot::onStart, std::move(fn)); }
    // After every write of the value.
    Derived& OnUpdate(std::function<void()> fn) { return Set(&detail::TweenSlot::onUpdate, std::move(fn)); }
    // Once, after the last loop (or on Complete); not on Kill without completion.
    Derived& OnComplete(std::function<void()> fn) {
        return Set(&detail::TweenSlot::onComplete, std::move(fn));
    }
    // Once, when the tween ends for any reason except the destruction of its target, after OnComplete.
    Derived& OnKill(std::function<void()> fn) { return Set(&detail::TweenSlot::onKill, std::move(fn)); }

protected:
    using detail::TweenRef::TweenRef;

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    Derived& Set(std::function<void()> detail::TweenSlot::*field, std::function<void()> fn) {
        if (auto* s = Slot()) s->*field = std::move(fn);
        return Self();
    }
};

}  // namespace platform
