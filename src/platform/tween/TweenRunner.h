// Stores and advances every tween, sequence and delayed call of one engine. Slots never move (a deque that
// only grows), so a callback may start new tweens while its own slot is running; slots of ended tweens are
// recycled only at the end of a step, so nothing that is still on the call stack is ever reused. Internal to
// the tween library; the Tweens service drives it.
#pragma once

#include "platform/tween/TweenSlot.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

namespace platform::detail {

enum class SequencePlacement { Append, Join, Insert };

class TweenRunner {
public:
    // Makes sure this many slots exist without allocating later; more are added when needed.
    void Reserve(std::size_t slots);
    std::size_t Capacity() const { return slots_.size(); }
    std::size_t LiveCount() const { return live_; }

    // A fresh live slot bound to target (nullptr: unbound), at the end of the run order.
    std::uint32_t Create(TweenChannel channel, TweenMotion motion, SceneObject* target);
    TweenSlot& At(std::uint32_t index) { return slots_[index]; }
    // The slot while it is live and still the one the generation names; nullptr otherwise.
    TweenSlot* Find(std::uint32_t index, std::uint32_t generation);

    // Advances every top-level tween by the frame time of its clock, then recycles the slots that ended.
    void Step(float scaledDt, float realDt);

    // complete: jump to the end values and fire the completion first. Kill callbacks fire in both cases.
    void Kill(std::uint32_t index, bool complete);

    // Kills the live tweens that pred accepts, in run order; returns how many.
    template <class Pred>
    int KillWhere(Pred pred, bool complete) {
        int killed = 0;
        const std::size_t count = active_.size();
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t i = active_[k];
            if (slots_[i].state != SlotState::Live || !pred(slots_[i])) continue;
            Kill(i, complete);
            ++killed;
        }
        return killed;
    }

    // Kills the live tweens bound to any of these objects, in run order; returns how many. Costs what those
    // objects have, not what the runner holds.
    int KillTargets(const std::vector<const SceneObject*>& objects, bool complete);
    bool HasLiveTween(const SceneObject& target) const;

    template <class Pred>
    bool AnyLive(Pred pred) const {
        for (std::uint32_t i : active_) {
            if (slots_[i].state == SlotState::Live && pred(slots_[i])) return true;
        }
        return false;
    }

    // Puts a live tween (or sequence) into a sequence's timeline; ignored when either has ended, the child is
    // already in a sequence, or it would contain itself.
    void AddToSequence(std::uint32_t sequence, std::uint32_t child, std::uint32_t childGeneration,
                       SequencePlacement placement, float time);
    void AddCallbackToSequence(std::uint32_t sequence, std::function<void()> callback, bool append,
                               float time);

    // Length of one slot's run from its start: delay plus all loops (infinite for endless loops).
    static double TotalDuration(const TweenSlot& s);

private:
    void Advance(std::uint32_t index, double time);
    void AdvanceSequence(std::uint32_t index, double local);
    // Captures the start values and fires the start callback once; false when that callback killed the tween.
    bool Begin(std::uint32_t index);
    // Writes the final value, ends the slot and fires its completion and kill callbacks.
    void Finish(std::uint32_t index);
    void KillSilently(std::uint32_t index);
    void MarkDead(TweenSlot& s);
    void Unindex(TweenSlot& s);
    void Compact();
    void ReserveLists();
    static bool TargetGone(const TweenSlot& s);
    static float FinalProgress(const TweenSlot& s);
    static void Capture(TweenSlot& s);
    static void Apply(TweenSlot& s, float t);

    std::deque<TweenSlot> slots_;
    std::vector<std::uint32_t> active_;  // live and just-ended slots in the order they were created
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    std::size_t dead_ = 0;  // ended slots still in active_
    // Live bound slots by target; a slot whose target has died stays until it ends, and lookups check the
    // handle, so an object reusing a dead one's address never sees its tweens.
    std::unordered_map<const SceneObject*, std::vector<std::uint32_t>> byTarget_;
    std::uint64_t created_ = 0;
    bool stepping_ = false;
};

}  // namespace platform::detail
