/*
 * Ticks the engine until the given time has passed, advancing a manual clock by dt or sleeping for
 * dt before each tick.
 */
#include "platform/backend/HeadlessBackend.h"

#include <chrono>
#include <thread>

namespace platform {

void HeadlessBackend::Run(double seconds, double dt, const std::function<bool()>& keepRunning) {
    if (dt <= 0.0) return;
    ManualClock* manual = engine_.GetManualClock();
    const double start = engine_.GetClock().Now();
    double elapsed = 0.0;
    // The tolerance absorbs rounding: ten steps of 0.1 sum to just under 1.0 and would otherwise
    // cause an eleventh frame.
    while (elapsed < seconds - 1e-9) {
        if (keepRunning && !keepRunning()) break;
        if (manual) {
            manual->Advance(dt);
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double>(dt));
        }
        engine_.Tick();
        elapsed = manual ? elapsed + dt : engine_.GetClock().Now() - start;
    }
}

void HeadlessBackend::Quit() {
    engine_.SendQuit();
    engine_.Tick();
}

}  // namespace platform
