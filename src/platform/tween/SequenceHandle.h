// Refers to a sequence: a timeline of tweens and callbacks that plays as one tween. Configure a tween before
// adding it (its delay and loops fix its length in the timeline); once added, the sequence drives it.
// Killing or completing the sequence does the same to the tweens in it.
#pragma once

#include "platform/tween/TweenControl.h"
#include "platform/tween/TweenHandle.h"

#include <functional>

namespace platform {

class SequenceHandle : public TweenControl<SequenceHandle> {
public:
    SequenceHandle() = default;

    // At the end of the timeline so far.
    SequenceHandle& Append(const TweenHandle& tween) {
        return Add(tween, detail::SequencePlacement::Append, 0.f);
    }
    // At the start of the entry added last, so that both play together.
    SequenceHandle& Join(const TweenHandle& tween) {
        return Add(tween, detail::SequencePlacement::Join, 0.f);
    }
    // At a time from the start of the timeline.
    SequenceHandle& Insert(float time, const TweenHandle& tween) {
        return Add(tween, detail::SequencePlacement::Insert, time);
    }
    // Nested sequences play like tweens.
    SequenceHandle& Append(const SequenceHandle& sequence) {
        return Add(sequence, detail::SequencePlacement::Append, 0.f);
    }
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float time, std::function<void()> callback);

    // Length of the timeline so far, without the sequence's own delay.
    float Duration() const;

private:
    friend class Tweens;
    using TweenControl::TweenControl;
    SequenceHandle& Add(const detail::TweenRef& child, detail::SequencePlacement placement, float time);
};

}  // namespace platform
