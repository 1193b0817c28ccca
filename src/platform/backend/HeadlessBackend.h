// Runs the frame loop without a window: on a manual clock for tests and the simulator, or on the real clock
// at a target frame rate for a quick look at the game in a terminal.
#pragma once

#include "platform/core/Engine.h"

#include <functional>

namespace platform {

class HeadlessBackend {
public:
    explicit HeadlessBackend(Engine& engine) : engine_(engine) {}

    // Runs frames of dt game-clock seconds until `seconds` have passed or keepRunning returns false.
    // With a manual clock the frames run as fast as possible; with a real clock they are paced to dt.
    void Run(double seconds, double dt, const std::function<bool()>& keepRunning = {});
    // Tells the game the application quits (it saves) and runs one last frame for deferred work.
    void Quit();

private:
    Engine& engine_;
};

}  // namespace platform
