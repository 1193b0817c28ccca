// Frame timing: scaled frame time, game time, unscaled real time since start, the time scale and the frame
// count. A frame after a stall counts as at most MaxDeltaTime seconds.
#pragma once

#include <cstdint>

namespace platform {

class Time {
public:
    static constexpr float MaxDeltaTime = 1.f / 3.f;

    // Seconds of game time of this frame (scaled, clamped).
    float DeltaTime() const { return deltaTime_; }
    // Seconds of real time of this frame (clamped, not scaled).
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Game time since start: the sum of the scaled frame times.
    double GameTime() const { return gameTime_; }
    // Real time since the engine started, unaffected by the time scale or stalls.
    double RealTimeSinceStartup() const { return realTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    std::int64_t FrameCount() const { return frameCount_; }

    // Called by the frame loop with the clock's reading at the start of a frame.
    void BeginFrame(double realNow);
    void Reset(double realNow);

private:
    double start_ = 0.0;
    double last_ = 0.0;
    float deltaTime_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    float timeScale_ = 1.f;
    std::int64_t frameCount_ = 0;
};

}  // namespace platform
