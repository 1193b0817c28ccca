/*
 * Start runs a new routine at once up to its first unfinished wait, and Step later resumes those
 * whose wait is over; both use Advance, which runs steps until one has to wait. Ending a routine
 * only clears its running flag. The entry stays in routines_ and byOwner_ until the end of a Step,
 * where both are cleaned.
 */
#include "platform/routines/RoutineRunner.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace platform {

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    auto s = std::make_shared<RoutineState>();
    s->owner = Handle<Component>(&owner);
    s->steps = std::move(routine.steps_);
    if (!owner.GetSceneObject().ActiveInHierarchy()) {
        // A routine cannot start on an inactive object.
        s->running = false;
        // The state is never listed and no step runs; the handle simply reports that it is not
        // running.
        return RoutineHandle(s);
    }
    routines_.push_back(s);
    byOwner_[s->owner.Identity()].push_back(s.get());
    // Listed before it advances, so StopAllOf called from one of the first steps reaches this
    // routine too.
    Advance(*s);
    return RoutineHandle(s);
}

void RoutineRunner::StopAllOf(const Component& owner) {
    auto it = byOwner_.find(detail::TokenAccess::Of(owner));
    if (it == byOwner_.end()) return;
    // Sets flags without touching the lists, so a step may call this while Step is walking them.
    for (RoutineState* s : it->second) s->running = false;
}

void RoutineRunner::Unlink(const RoutineState& s) {
    auto it = byOwner_.find(s.owner.Identity());
    if (it == byOwner_.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), &s), list.end());
    if (list.empty()) byOwner_.erase(it);
}

bool RoutineRunner::OwnerCanRun(const RoutineState& s) const {
    Component* c = s.owner.Get();
    return c && !c->GetSceneObject().IsBeingDestroyed() && c->GetSceneObject().ActiveInHierarchy();
}

bool RoutineRunner::WaitOver(const RoutineState& s) const {
    switch (s.wait.kind_) {
        case Wait::Kind::None: return true;
        // A wait begun in frame 10 is over from frame 11 on.
        case Wait::Kind::Frame: return time_.FrameCount() > s.waitFrame;
        case Wait::Kind::Seconds: return time_.GameTime() - s.waitStart >= s.wait.seconds_;
        case Wait::Kind::RealSeconds: return time_.RealTimeSinceStartup() - s.waitStart >= s.wait.seconds_;
        // An empty condition counts as met; calling it would throw.
        case Wait::Kind::Until: return !s.wait.condition_ || s.wait.condition_();
        case Wait::Kind::Routine: return !s.wait.other_.IsRunning();
    }
    return true;
}

void RoutineRunner::Advance(RoutineState& s) {
    while (s.running) {
        // Checked before each step, since the previous one may have deactivated or destroyed the
        // owner.
        if (!OwnerCanRun(s)) {
            s.running = false;
            return;
        }
        if (s.next >= s.steps.size()) {
            s.running = false;
            return;
        }
        auto& step = s.steps[s.next];
        // Copy: the step may start routines or stop this one, which must not disturb the call in progress.
        auto fn = step.fn;
        bool repeat = step.repeat;
        std::optional<Wait> w = fn();
        if (!s.running) return;
        // A Loop step that returned a wait keeps its place and is called again afterwards; with
        // std::nullopt, or for a plain step, the routine moves on.
        if (!repeat || !w) ++s.next;
        if (!w) continue;
        s.wait = std::move(*w);
        if (s.wait.kind_ == Wait::Kind::None) continue;
        s.waitFrame = time_.FrameCount();
        s.waitStart = s.wait.kind_ == Wait::Kind::RealSeconds ? time_.RealTimeSinceStartup() : time_.GameTime();
        // Time and frame waits give up control even when already over: WaitSeconds(0) resumes in a
        // later Step, not here.
        if (WaitOver(s) && s.wait.kind_ != Wait::Kind::Frame && s.wait.kind_ != Wait::Kind::Seconds &&
            s.wait.kind_ != Wait::Kind::RealSeconds) {
            continue;  // a condition or routine that is already over does not cost a frame
        }
        return;
    }
}

void RoutineRunner::Step() {
    // Routines started during this pass are appended behind count and were already advanced by
    // Start, so their next turn comes with the next Step.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Hold a reference: Advance may start routines, which can reallocate the list.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (!s->running) continue;
        if (!OwnerCanRun(*s)) {
            s->running = false;
            continue;
        }
        if (WaitOver(*s)) {
            s->wait = Wait::None();
            Advance(*s);
        }
    }
    // The index goes first: it holds raw pointers to states that the erase below may free.
    for (const auto& s : routines_) {
        if (!s->running) Unlink(*s);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->running; }),
                    routines_.end());
}

std::size_t RoutineRunner::RunningCount() const {
    // Counts flags, because stopped routines remain listed until a Step ends.
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->running; }));
}

}  // namespace platform
