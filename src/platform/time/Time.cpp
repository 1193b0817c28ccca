/*
 * Derives all frame times from successive clock readings.
 */
#include "platform/time/Time.h"

#include <algorithm>

namespace platform {

void Time::Reset(double realNow) {
    // The time scale survives a reset.
    start_ = last_ = realNow;
    deltaTime_ = unscaledDeltaTime_ = 0.f;
    gameTime_ = realTime_ = 0.0;
    frameCount_ = 0;
}

void Time::BeginFrame(double realNow) {
    // A clock running backwards gives 0. After a 2 s stall at scale 0.5, deltaTime_ is 1/6.
    double raw = std::max(0.0, realNow - last_);
    last_ = realNow;
    unscaledDeltaTime_ = static_cast<float>(std::min(raw, static_cast<double>(MaxDeltaTime)));
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    gameTime_ += deltaTime_;
    realTime_ = realNow - start_;
    ++frameCount_;
}

}  // namespace platform
