// Resumable routines without language coroutines: a routine is a list of steps run in order; each step may
// name a wait (game seconds, real seconds, one frame, a condition, or another routine's end) before the next
// one runs. A Loop step is called again after each of its waits until it says it is done.
//
//   StartRoutine(Routine()
//       .Then([&] { camera.ShowAerial(); })
//       .Await([&] { return transition.Show(); })   // runs until the transition's own routine ends
//       .WaitSeconds(1.f)
//       .Then([&] { state = Gameplay; }));
#pragma once

#include "platform/core/Handle.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Component;
class RoutineRunner;
struct RoutineState;

// Refers to a started routine; it can be polled or stopped after the routine has ended (harmless).
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineRunner;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> state_;
};

class Wait {
public:
    enum class Kind { None, Frame, Seconds, RealSeconds, Until, Routine };

    static Wait None() { return Wait(Kind::None); }
    static Wait Frame() { return Wait(Kind::Frame); }
    static Wait Seconds(float s) {
        Wait w(Kind::Seconds);
        w.seconds_ = s;
        return w;
    }
    static Wait RealSeconds(float s) {
        Wait w(Kind::RealSeconds);
        w.seconds_ = s;
        return w;
    }
    static Wait Until(std::function<bool()> condition) {
        Wait w(Kind::Until);
        w.condition_ = std::move(condition);
        return w;
    }
    static Wait For(RoutineHandle other) {
        Wait w(Kind::Routine);
        w.other_ = std::move(other);
        return w;
    }

    Kind GetKind() const { return kind_; }

private:
    friend class RoutineRunner;
    explicit Wait(Kind k) : kind_(k) {}
    Kind kind_;
    float seconds_ = 0.f;
    std::function<bool()> condition_;
    RoutineHandle other_;
};

class Routine {
public:
    // Runs fn and goes straight on to the next step.
    Routine& Then(std::function<void()> fn);
    // Runs fn and waits for what it returns.
    Routine& Step(std::function<Wait()> fn);
    Routine& WaitSeconds(float seconds);
    Routine& WaitRealSeconds(float seconds);
    Routine& WaitFrame();
    Routine& WaitUntil(std::function<bool()> condition);
    // Starts another routine (fn returns its handle) and waits until it has ended.
    Routine& Await(std::function<RoutineHandle()> start);
    // Calls body; while it returns a wait, waits and calls it again; std::nullopt moves on.
    Routine& Loop(std::function<std::optional<Wait>()> body);

    bool Empty() const { return steps_.empty(); }

    struct StepDef {
        std::function<std::optional<Wait>()> fn;
        bool repeat;
    };

private:
    friend class RoutineRunner;
    std::vector<StepDef> steps_;
};

struct RoutineState {
    Handle<Component> owner;
    std::vector<Routine::StepDef> steps;
    std::size_t next = 0;
    bool running = true;
    Wait wait = Wait::None();
    double waitStart = 0.0;
    std::int64_t waitFrame = 0;
};

}  // namespace platform
