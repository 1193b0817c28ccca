// Runs the routines of all components once per frame, in the order they were started. A routine ends when
// its steps are done, when it is stopped, or when its component's object is destroyed or deactivated.
#pragma once

#include "platform/routines/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class Time;

class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : time_(time) {}

    RoutineHandle Start(Component& owner, Routine routine);
    void StopAllOf(const Component& owner);
    // Resumes every routine whose wait is over; called once per frame.
    void Step();
    std::size_t RunningCount() const;

private:
    void Advance(RoutineState& s);
    bool WaitOver(const RoutineState& s) const;
    bool OwnerCanRun(const RoutineState& s) const;
    void Unlink(const RoutineState& s);

    const Time& time_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    // The listed routines by their component's life token: stopping one component's routines (on every
    // deactivation and destruction) then costs what that component has, not a scan of all routines.
    // Entries point into routines_ and leave the index when they leave the list.
    std::unordered_map<const void*, std::vector<RoutineState*>> byOwner_;
};

}  // namespace platform
