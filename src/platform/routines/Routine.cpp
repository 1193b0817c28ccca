/*
 * Collects the steps of a routine and answers for its handle. Every kind of wait goes through
 * Step, so the runner sees one shape only: a function returning an optional wait. Nothing runs
 * while the list is built.
 */
#include "platform/routines/Routine.h"

namespace platform {

bool RoutineHandle::IsRunning() const { return state_ && state_->running; }
void RoutineHandle::Stop() {
    // Only clears the flag; the runner drops the routine from its lists later.
    if (state_) state_->running = false;
}

Routine& Routine::Then(std::function<void()> fn) {
    steps_.push_back({[fn = std::move(fn)]() -> std::optional<Wait> {
                          fn();
                          return Wait::None();
                      },
                      false});
    return *this;
}

Routine& Routine::Step(std::function<Wait()> fn) {
    steps_.push_back({[fn = std::move(fn)]() -> std::optional<Wait> { return fn(); }, false});
    return *this;
}

Routine& Routine::WaitSeconds(float seconds) {
    return Step([seconds] { return Wait::Seconds(seconds); });
}
Routine& Routine::WaitRealSeconds(float seconds) {
    return Step([seconds] { return Wait::RealSeconds(seconds); });
}
Routine& Routine::WaitFrame() {
    return Step([] { return Wait::Frame(); });
}
Routine& Routine::WaitUntil(std::function<bool()> condition) {
    return Step([condition = std::move(condition)] { return Wait::Until(condition); });
}
Routine& Routine::Await(std::function<RoutineHandle()> start) {
    // start is called when this step is reached, so the awaited routine does not begin earlier.
    return Step([start = std::move(start)] { return Wait::For(start()); });
}
Routine& Routine::Loop(std::function<std::optional<Wait>()> body) {
    steps_.push_back({std::move(body), true});
    return *this;
}

}  // namespace platform
