/*
 * Builds a timeline inside the runner that owns it. Each call finds the sequence again by index
 * and generation, so a handle to an ended sequence changes nothing and still chains.
 */
#include "platform/tween/SequenceHandle.h"

#include <algorithm>

namespace platform {

SequenceHandle& SequenceHandle::Add(const detail::TweenRef& child, detail::SequencePlacement placement,
                                    float time) {
    auto runner = runner_.lock();
    // The child's index means something only in its own runner, so an empty handle or a tween of
    // another runner is ignored.
    if (runner && runner->Find(index_, generation_) && child.runner_.lock() == runner) {
        runner->AddToSequence(index_, child.index_, child.generation_, placement, time);
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    // A negative interval counts as 0: a 2 s timeline stays 2 s.
    if (auto* s = Slot()) s->sequenceDuration += std::max(0.f, seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    auto runner = runner_.lock();
    if (runner && runner->Find(index_, generation_))
        runner->AddCallbackToSequence(index_, std::move(callback), true, 0.f);
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, std::function<void()> callback) {
    auto runner = runner_.lock();
    if (runner && runner->Find(index_, generation_)) {
        runner->AddCallbackToSequence(index_, std::move(callback), false, time);
    }
    return *this;
}

float SequenceHandle::Duration() const {
    const auto* s = Slot();
    // An ended sequence reports 0.
    return s ? static_cast<float>(s->sequenceDuration) : 0.f;
}

}  // namespace platform
