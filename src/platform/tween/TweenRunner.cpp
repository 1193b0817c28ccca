// Sections: slots, stepping, ending, sequences, reading and writing values.
#include "platform/tween/TweenRunner.h"

#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform::detail {
namespace {

bool IsRotation(TweenChannel c) {
    return c == TweenChannel::Rotation || c == TweenChannel::LocalRotation;
}

// A quaternion and its negative are the same rotation, so a negative dot product means the other
// sign gives the shorter arc: a turn of 270 degrees from identity runs as 90 degrees the other
// way. Progress at or beyond either end returns from or to unchanged, so the last write is the
// exact target.
glm::quat ShortestSlerp(const glm::quat& from, const glm::quat& to, float p) {
    if (p <= 0.f) return from;
    if (p >= 1.f) return to;
    glm::quat end = glm::dot(from, to) < 0.f ? -to : to;
    return glm::slerp(from, end, p);
}

// Piecewise linear walk from zero through the path's points, each segment taking an equal share of progress.
glm::vec3 PathOffset(const std::vector<glm::vec3>& path, float p) {
    if (path.empty() || p <= 0.f) return glm::vec3(0.f);
    if (p >= 1.f) return path.back();
    // With 4 points and p = 0.6, x is 2.4: segment 2, which leads from path[1] to path[2], is 0.4
    // of the way through. Segment 0 starts at the implicit zero offset.
    const float x = p * static_cast<float>(path.size());
    // For p just below 1 the product can round up to the size of the path; the min keeps k on the
    // last point.
    const auto k = std::min(static_cast<std::size_t>(x), path.size() - 1);
    const glm::vec3 a = k == 0 ? glm::vec3(0.f) : path[k - 1];
    return glm::mix(a, path[k], x - static_cast<float>(k));
}

// Height factor of the hops of a jump: one parabola per hop, 1 at its top and 0 at both ends.
float HopHeight(float p, int jumps) {
    if (p <= 0.f || p >= 1.f) return 0.f;
    // With 2 jumps, p = 0.25 gives h = 0.5 and the full height 1, while p = 0.5 gives h = 1, so u
    // is 0 and the value touches the line between the hops.
    const float h = p * static_cast<float>(jumps);
    const float u = h - std::floor(h);
    return 4.f * u * (1.f - u);
}

glm::vec3 ReadVector(const SceneObject& o, TweenChannel c) {
    const Transform& t = o.GetTransform();
    switch (c) {
        case TweenChannel::Position:
            return t.Position();
        case TweenChannel::LocalPosition:
            return t.LocalPosition();
        case TweenChannel::LocalScale:
            return t.LocalScale();
        default:
            return glm::vec3(0.f);
    }
}

void WriteVector(SceneObject& o, TweenChannel c, const glm::vec3& v) {
    Transform& t = o.GetTransform();
    switch (c) {
        case TweenChannel::Position:
            t.SetPosition(v);
            break;
        case TweenChannel::LocalPosition:
            t.SetLocalPosition(v);
            break;
        case TweenChannel::LocalScale:
            t.SetLocalScale(v);
            break;
        default:
            break;
    }
}

// Takes the components whose bit is set in axes from value and the rest from current: axes 0x2
// replaces y alone.
glm::vec4 Masked(const glm::vec4& current, const glm::vec4& value, std::uint8_t axes) {
    glm::vec4 out = current;
    for (int i = 0; i < 4; ++i) {
        if (axes & (1u << i)) out[i] = value[i];
    }
    return out;
}

}  // namespace

// --- Slots

void TweenRunner::Reserve(std::size_t slots) {
    while (slots_.size() < slots) {
        free_.push_back(static_cast<std::uint32_t>(slots_.size()));
        slots_.emplace_back();
    }
    ReserveLists();
    // Free slots are taken from the back: hand out the lowest indices first.
    std::sort(free_.begin(), free_.end(), std::greater<>());
}

// A slot sits at most once in each list, so capacity for all slots means that later pushes in
// Create and Compact do not allocate.
void TweenRunner::ReserveLists() {
    // Doubling: fitting the lists exactly to each new slot would copy both of them every time.
    const auto grow = [this](std::vector<std::uint32_t>& list) {
        // For example, a list with room for 8 grows to 16 when the ninth slot appears.
        if (list.capacity() < slots_.size()) list.reserve(std::max(slots_.size(), 2 * list.capacity()));
    };
    grow(active_);
    grow(free_);
}

// Sets only what differs from a fresh TweenSlot, because Compact has already reset a recycled
// slot. The generation is left alone: it carries on from the slot's earlier uses, and the caller
// must read it from the slot to build a handle.
std::uint32_t TweenRunner::Create(TweenChannel channel, TweenMotion motion, SceneObject* target) {
    std::uint32_t i;
    if (free_.empty()) {
        i = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        ReserveLists();
    } else {
        i = free_.back();
        free_.pop_back();
    }
    TweenSlot& s = slots_[i];
    s.state = SlotState::Live;
    s.channel = channel;
    s.motion = motion;
    s.hasTarget = target != nullptr;
    s.target = Handle<SceneObject>(target);
    // Rises with each creation, so sorting by it restores the run order of active_ for tweens
    // found through byTarget_.
    s.order = ++created_;
    if (target) {
        auto& list = byTarget_[target];
        s.targetKey = target;
        // The slot remembers its place in the target's list so that Unindex can remove it without
        // a search.
        s.targetPos = static_cast<std::uint32_t>(list.size());
        list.push_back(i);
    }
    active_.push_back(i);
    ++live_;
    return i;
}

// The range check also covers kNoSlot, the index of an empty handle. MarkDead raises the
// generation, so callers keep the old one across a callback and ask here whether the tween
// survived it.
TweenSlot* TweenRunner::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    TweenSlot& s = slots_[index];
    return (s.state == SlotState::Live && s.generation == generation) ? &s : nullptr;
}

// A delay of 0.5 with 3 loops of 2 seconds gives 6.5. A sequence is as long as its timeline, so a
// child with endless loops makes the whole sequence infinite.
double TweenRunner::TotalDuration(const TweenSlot& s) {
    if (s.motion == TweenMotion::Sequence) return s.delay + s.sequenceDuration;
    if (s.loops < 0) return std::numeric_limits<double>::infinity();
    return s.delay + static_cast<double>(s.duration) * s.loops;
}

// An unbound tween has no target to lose. An object that is still reachable but already being
// destroyed counts as gone, so no more values are written to it.
bool TweenRunner::TargetGone(const TweenSlot& s) {
    if (!s.hasTarget) return false;
    const SceneObject* o = s.target.Get();
    return !o || o->IsBeingDestroyed();
}

// Two yoyo loops end at 0 and three at 1. An endless tween has no last loop and ends at 1 when it
// is killed with completion.
float TweenRunner::FinalProgress(const TweenSlot& s) {
    // A yoyo with an even number of loops ends where it started.
    if (s.loops > 0 && s.loopType == LoopType::Yoyo && s.loops % 2 == 0) return 0.f;
    return 1.f;
}

// --- Stepping

void TweenRunner::Step(float scaledDt, float realDt) {
    // A callback that steps the runner again would advance tweens twice and let Compact recycle
    // slots still in use further up the call stack.
    if (stepping_) return;
    stepping_ = true;
    // Tweens started by callbacks during this step wait for the next one.
    const std::size_t count = active_.size();
    for (std::size_t k = 0; k < count; ++k) {
        // Read by index, since a callback that creates a tween can reallocate active_. The
        // reference to the slot stays valid because the deque only grows at its end.
        const std::uint32_t i = active_[k];
        TweenSlot& s = slots_[i];
        // Slots that ended earlier stay in active_ until Compact. Children are skipped because
        // their sequence passes them their time, which also means that they follow the sequence's
        // clock and not their own timeMode.
        if (s.state != SlotState::Live || s.parent != kNoSlot) continue;
        if (TargetGone(s)) {
            KillSilently(i);
            continue;
        }
        Advance(i, s.elapsed + (s.timeMode == TimeMode::Real ? realDt : scaledDt));
    }
    stepping_ = false;
    Compact();
}

// Runs on the first step after the delay, or from Kill when a waiting tween is completed, so the
// start values are those the target has at that moment and not at creation.
bool TweenRunner::Begin(std::uint32_t i) {
    TweenSlot& s = slots_[i];
    if (s.started) return true;
    // Set before any user code runs: a getter or start callback that completes this same tween
    // comes back through Kill, and must not capture and fire a second time.
    s.started = true;
    Capture(s);  // a property getter is user code and may kill the tween
    if (s.state != SlotState::Live) return false;
    if (!s.onStart) return true;
    const std::uint32_t gen = s.generation;
    auto fn = std::move(s.onStart);
    s.onStart = nullptr;
    fn();
    return Find(i, gen) != nullptr;
}

// Takes the absolute time since the slot's start, delay included, not a frame's step. That lets a
// sequence place a child anywhere on its own timeline.
void TweenRunner::Advance(std::uint32_t i, double time) {
    TweenSlot& s = slots_[i];
    s.elapsed = time;
    if (time < s.delay) return;
    if (!s.started && !Begin(i)) return;  // asked here first: a started tween is the common case
    const double local = time - s.delay;
    if (s.motion == TweenMotion::Sequence) {
        AdvanceSequence(i, local);
        return;
    }
    // Tested before the wrap below: exactly at the end of the last loop, the remainder would be 0
    // and show the start value again. A zero duration or zero loops finishes here at once.
    if (s.loops >= 0 && local >= static_cast<double>(s.duration) * s.loops) {
        Finish(i);
        return;
    }
    float t = 1.f;
    bool reversed = false;
    if (s.duration > 0.f) {
        // With a duration of 1 and local = 1.25, loop is 1 and t is 0.25; a yoyo runs that loop
        // backwards and applies 0.75. At 2.5 the loop is 2, an even one, so t = 0.5 is applied as
        // it is.
        const double loop = std::floor(local / s.duration);
        t = static_cast<float>((local - loop * s.duration) / s.duration);
        reversed = s.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0;
    }
    Apply(s, reversed ? 1.f - t : t);
    // Ended slots are recycled only after the step, so the state tells whether a setter killed this tween.
    if (s.onUpdate && s.state == SlotState::Live) s.onUpdate();
}

// One large step can finish one child and start the next without losing time: with A lasting 1
// second and B appended after it, local = 1.2 finishes A and advances B to 0.2.
void TweenRunner::AdvanceSequence(std::uint32_t i, double local) {
    const std::uint32_t gen = slots_[i].generation;
    // Index loop: a callback may add entries, which can move the entry list.
    for (std::size_t e = 0; e < slots_[i].entries.size(); ++e) {
        SequenceEntry& entry = slots_[i].entries[e];
        // Entries are stored in the order they were added, not by start time, so a later one may
        // still be due and the loop cannot stop here.
        if (local < entry.start) continue;
        if (entry.child == kNoSlot) {
            if (entry.fired) continue;
            // Marked and emptied before the call. The callback may add entries and so move the
            // list, after which the entry reference must not be used.
            entry.fired = true;
            auto fn = std::move(entry.callback);
            entry.callback = nullptr;
            if (fn) fn();
            if (!Find(i, gen)) return;
            continue;
        }
        // Copied out, because advancing the child runs user code that can reallocate the entry
        // list.
        const std::uint32_t child = entry.child;
        const double childTime = local - entry.start;
        TweenSlot* c = Find(child, entry.childGeneration);
        // A child that finished earlier, or was killed through its own handle, is passed over
        // while the rest of the timeline goes on.
        if (!c) continue;
        if (TargetGone(*c)) {
            KillSilently(child);
            continue;
        }
        Advance(child, childTime);
        if (!Find(i, gen)) return;
    }
    // The length is read after the loop, so entries added by a callback in this step still count.
    // An empty sequence has length 0 and finishes on its first step after the delay.
    if (local >= slots_[i].sequenceDuration) Finish(i);
}

// --- Ending

void TweenRunner::Finish(std::uint32_t i) {
    TweenSlot& s = slots_[i];
    if (s.state != SlotState::Live) return;
    const std::uint32_t gen = s.generation;
    if (s.motion == TweenMotion::Sequence) {
        // Whatever has not run yet runs now, in timeline order of entry.
        for (std::size_t e = 0; e < slots_[i].entries.size(); ++e) {
            SequenceEntry& entry = slots_[i].entries[e];
            if (entry.child == kNoSlot) {
                if (entry.fired) continue;
                entry.fired = true;
                auto fn = std::move(entry.callback);
                entry.callback = nullptr;
                if (fn) fn();
            } else if (Find(entry.child, entry.childGeneration)) {
                // Completing a child that has not started captures its start values first, so
                // successive tweens of one object each begin where the one before left it.
                Kill(entry.child, true);
            }
            if (!Find(i, gen)) return;
        }
    } else {
        Apply(s, FinalProgress(s));
        if (!Find(i, gen)) return;
        if (s.onUpdate) {
            s.onUpdate();
            if (!Find(i, gen)) return;
        }
    }
    // From here on handles to this tween are stale, so a kill from one of the callbacks below does
    // nothing. They are moved out first, which lets go of what they hold once they have run.
    MarkDead(s);
    auto call = std::move(s.call);
    auto complete = std::move(s.onComplete);
    auto kill = std::move(s.onKill);
    s.call = s.onComplete = s.onKill = nullptr;
    if (call) call();
    if (complete) complete();
    if (kill) kill();
}

// With completion, a tween still in its delay is begun first, because a final value may need the
// captured start, as a yoyo with two loops does. A tween whose target is gone ends without
// callbacks.
void TweenRunner::Kill(std::uint32_t i, bool complete) {
    TweenSlot& s = slots_[i];
    if (s.state != SlotState::Live) return;
    if (complete) {
        if (TargetGone(s)) {
            KillSilently(i);
            return;
        }
        if (!Begin(i)) return;
        Finish(i);
        return;
    }
    // Marked before the children are killed, so a child's callback that kills this sequence again
    // finds it ended. The children's onKill callbacks run before the sequence's own.
    MarkDead(s);
    if (s.motion == TweenMotion::Sequence) {
        for (std::size_t e = 0; e < slots_[i].entries.size(); ++e) {
            const SequenceEntry& entry = slots_[i].entries[e];
            if (entry.child != kNoSlot && Find(entry.child, entry.childGeneration)) Kill(entry.child, false);
        }
    }
    auto kill = std::move(s.onKill);
    s.onKill = nullptr;
    if (kill) kill();
}

// Ends a slot without firing any callback, for targets that are gone. Children go too, even when
// bound to objects that still exist, since Step skips them and nothing would advance them any
// more.
void TweenRunner::KillSilently(std::uint32_t i) {
    TweenSlot& s = slots_[i];
    if (s.state != SlotState::Live) return;
    MarkDead(s);
    if (s.motion != TweenMotion::Sequence) return;
    for (const SequenceEntry& entry : s.entries) {
        if (entry.child != kNoSlot && Find(entry.child, entry.childGeneration)) KillSilently(entry.child);
    }
}

// Must be called once per life of a slot, on a live one; a second call would upset the two counts.
// The slot keeps its place in active_ until Compact.
void TweenRunner::MarkDead(TweenSlot& s) {
    s.state = SlotState::Dead;
    ++s.generation;
    --live_;
    ++dead_;
    Unindex(s);
}

// Removes in constant time by moving the last entry into the gap: taking slot 4 out of {4, 7, 9}
// leaves {9, 7}, and slot 9 notes its new place 0. This scrambles the list, which is why
// KillTargets sorts by order.
void TweenRunner::Unindex(TweenSlot& s) {
    if (!s.targetKey) return;
    auto it = byTarget_.find(s.targetKey);
    auto& list = it->second;
    const std::uint32_t moved = list.back();
    list[s.targetPos] = moved;
    slots_[moved].targetPos = s.targetPos;
    list.pop_back();
    if (list.empty()) byTarget_.erase(it);
    s.targetKey = nullptr;
    s.targetPos = kNoSlot;
}

int TweenRunner::KillTargets(const std::vector<const SceneObject*>& objects, bool complete) {
    struct Found {
        std::uint64_t order;
        std::uint32_t index;
        std::uint32_t generation;
    };
    std::vector<Found> found;
    for (const SceneObject* o : objects) {
        auto it = byTarget_.find(o);
        if (it == byTarget_.end()) continue;
        for (std::uint32_t i : it->second) {
            const TweenSlot& s = slots_[i];
            if (s.target.Get() == o) found.push_back(Found{s.order, i, s.generation});
        }
    }
    // Collected before any callback runs: a kill callback may start, kill or end other tweens.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.order < b.order; });
    int killed = 0;
    for (const Found& f : found) {
        // An earlier kill may have ended this one, for instance as a child of a killed sequence,
        // or the same object may be listed twice. Such tweens are not counted.
        if (!Find(f.index, f.generation)) continue;
        Kill(f.index, complete);
        ++killed;
    }
    return killed;
}

// Whatever is bound to the object counts, including delayed calls, sequences and tweens still
// waiting for their delay.
bool TweenRunner::HasLiveTween(const SceneObject& target) const {
    auto it = byTarget_.find(&target);
    if (it == byTarget_.end()) return false;
    for (std::uint32_t i : it->second) {
        if (slots_[i].target.Get() == &target) return true;
    }
    return false;
}

// Filters active_ in place and keeps the order of what remains. It runs only at the end of Step,
// so a slot killed between two steps is not reused before the next one is over.
void TweenRunner::Compact() {
    if (dead_ == 0) return;
    std::size_t kept = 0;
    for (std::uint32_t i : active_) {
        TweenSlot& s = slots_[i];
        if (s.state != SlotState::Dead) {
            active_[kept++] = i;
            continue;
        }
        // Keep the buffers' capacity so a reused slot does not allocate again.
        std::vector<glm::vec3> path = std::move(s.path);
        std::vector<SequenceEntry> entries = std::move(s.entries);
        path.clear();
        entries.clear();
        const std::uint32_t generation = s.generation;
        s = TweenSlot{};
        // Starting again from 0 would let an old handle match a later tween in this slot.
        s.generation = generation;
        s.path = std::move(path);
        s.entries = std::move(entries);
        free_.push_back(i);
    }
    active_.resize(kept);
    dead_ = 0;
}

// --- Sequences

void TweenRunner::AddToSequence(std::uint32_t sequence, std::uint32_t child, std::uint32_t childGeneration,
                                SequencePlacement placement, float time) {
    TweenSlot* c = Find(child, childGeneration);
    if (!c || sequence >= slots_.size()) return;
    TweenSlot& seq = slots_[sequence];
    if (seq.state != SlotState::Live || seq.motion != TweenMotion::Sequence) return;
    if (c->parent != kNoSlot) return;
    // Walks up from the sequence through its parents. Meeting the child means it is the sequence
    // itself or already contains it, and the timeline would then drive itself without end.
    for (std::uint32_t p = sequence; p != kNoSlot; p = slots_[p].parent) {
        if (p == child) return;
    }
    // Append A (2 s), join B (3 s), append C (1 s): A and B start at 0, C at 3, and the sequence
    // lasts 4. A join into an empty sequence starts at 0.
    double start = seq.sequenceDuration;
    if (placement == SequencePlacement::Join) start = seq.lastStart;
    if (placement == SequencePlacement::Insert) start = std::max(0.f, time);
    // From now on Step leaves the child to the sequence.
    c->parent = sequence;
    c->elapsed = 0.0;
    SequenceEntry entry;
    entry.start = start;
    entry.child = child;
    entry.childGeneration = childGeneration;
    seq.entries.push_back(std::move(entry));
    seq.lastStart = start;
    // The child's length is read here, with its delay, duration and loops as they stand at this
    // moment.
    seq.sequenceDuration = std::max(seq.sequenceDuration, start + TotalDuration(*c));
}

// An entry without a child is a callback. lastStart is not touched, so a tween joined afterwards
// lines up with the last tween added and not with this callback. A callback inserted at 5 seconds
// into a 3 second sequence extends it to 5.
void TweenRunner::AddCallbackToSequence(std::uint32_t sequence, std::function<void()> callback, bool append,
                                        float time) {
    if (sequence >= slots_.size()) return;
    TweenSlot& seq = slots_[sequence];
    if (seq.state != SlotState::Live || seq.motion != TweenMotion::Sequence) return;
    SequenceEntry entry;
    entry.start = append ? seq.sequenceDuration : std::max(0.f, time);
    entry.callback = std::move(callback);
    seq.sequenceDuration = std::max(seq.sequenceDuration, entry.start);
    seq.entries.push_back(std::move(entry));
}

// --- Reading and writing values

void TweenRunner::Capture(TweenSlot& s) {
    const SceneObject* o = s.target.Get();
    switch (s.channel) {
        case TweenChannel::Position:
        case TweenChannel::LocalPosition:
        case TweenChannel::LocalScale:
            if (o) s.from = glm::vec4(ReadVector(*o, s.channel), 0.f);
            break;
        case TweenChannel::Rotation:
            if (o) s.fromRotation = o->GetTransform().Rotation();
            break;
        case TweenChannel::LocalRotation:
            if (o) s.fromRotation = o->GetTransform().LocalRotation();
            break;
        case TweenChannel::Property:
            if (s.get) s.from = s.get();
            break;
        case TweenChannel::None:
            break;
    }
}

// Turns loop progress into a value: t is eased to p, then p blends, hops or walks the path.
// Delayed calls and sequences have no value to write.
void TweenRunner::Apply(TweenSlot& s, float t) {
    if (s.motion == TweenMotion::Call || s.motion == TweenMotion::Sequence) return;
    const float p = ApplyEase(s.ease, t);
    if (s.channel == TweenChannel::Property) {
        if (!s.set) return;
        const glm::vec4 v = glm::mix(s.from, s.to, p);
        // With a partial mask the current value is read again on each write, so another tween or
        // game code can change the other components meanwhile.
        s.set(s.axes == 0xf ? v : Masked(s.get ? s.get() : s.from, v, s.axes));
        return;
    }
    SceneObject* o = s.target.Get();
    if (!o) return;
    if (IsRotation(s.channel)) {
        glm::quat q = s.fromRotation;
        if (s.motion == TweenMotion::Path) {
            // The offset is in Euler degrees and multiplied on the right, so it turns about the
            // start rotation's own axes. At both ends the start rotation is written back
            // unchanged.
            if (p > 0.f && p < 1.f) q = s.fromRotation * EulerToQuat(PathOffset(s.path, p));
        } else {
            q = ShortestSlerp(s.fromRotation, s.toRotation, p);
        }
        if (s.channel == TweenChannel::Rotation) {
            o->GetTransform().SetRotation(q);
        } else {
            o->GetTransform().SetLocalRotation(q);
        }
        return;
    }
    glm::vec3 v;
    switch (s.motion) {
        case TweenMotion::Jump:
            v = glm::mix(glm::vec3(s.from), glm::vec3(s.to), p);
            // The hop is added on top of the straight line from start to end, so start and end may
            // differ in height.
            v.y += s.jumpPower * HopHeight(p, s.jumps);
            break;
        case TweenMotion::Path:
            v = glm::vec3(s.from) + PathOffset(s.path, p);
            break;
        default:
            v = glm::mix(glm::vec3(s.from), glm::vec3(s.to), p);
            break;
    }
    // Only the x, y and z bits matter for a vector, so the default mask 0xf skips the extra read.
    if ((s.axes & 0x7) != 0x7) {
        v = glm::vec3(Masked(glm::vec4(ReadVector(*o, s.channel), 0.f), glm::vec4(v, 0.f), s.axes));
    }
    WriteVector(*o, s.channel, v);
}

}  // namespace platform::detail
