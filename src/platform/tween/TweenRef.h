// What every tween handle holds: the runner (weakly, so a handle outliving the engine is harmless), the slot
// and the slot's generation, so that a handle to an ended tween never reaches a later tween in that slot.
#pragma once

#include "platform/tween/TweenRunner.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace platform {

class Tweens;
class SequenceHandle;

namespace detail {

class TweenRef {
public:
    // True while the tween runs (or waits for its delay); false once it completed or was killed.
    bool IsActive() const { return Slot() != nullptr; }

protected:
    TweenRef() = default;
    TweenRef(std::weak_ptr<TweenRunner> runner, std::uint32_t index, std::uint32_t generation)
        : runner_(std::move(runner)), index_(index), generation_(generation) {}

    // The live slot, or nullptr. Valid until the next call into the tween library.
    TweenSlot* Slot() const {
        auto runner = runner_.lock();
        return runner ? runner->Find(index_, generation_) : nullptr;
    }
    void KillRef(bool complete) const {
        auto runner = runner_.lock();
        if (runner && runner->Find(index_, generation_)) runner->Kill(index_, complete);
    }

private:
    friend class platform::Tweens;
    friend class platform::SequenceHandle;

    std::weak_ptr<TweenRunner> runner_;
    std::uint32_t index_ = kNoSlot;
    std::uint32_t generation_ = 0;
};

}  // namespace detail
}  // namespace platform
