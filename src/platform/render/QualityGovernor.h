// Keeps the frame rate at the device's target by trading picture quality for time: when frames stay slower
// than the target for a few seconds it steps down a ladder of levels (render scale first, to 0.6 of the
// device's pixels, then a smaller shadow map, then no shadows); when the target has held for longer it tries
// one step back up, and each step up that has to be taken back makes the next try wait twice as long. No two
// steps come closer than a few seconds apart. The start level comes from the device's pixel count alone.
// Pure decisions: the backend feeds it frame times and applies Current() to what it draws.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace platform {

class QualityGovernor {
public:
    struct Level {
        float renderScale = 1.f;  // share of the device's pixels drawn
        int shadowMapSize = 512;  // 0: no shadows
        bool operator==(const Level& o) const { return renderScale == o.renderScale && shadowMapSize == o.shadowMapSize; }
    };
    struct Settings {
        float targetFrameSeconds = 1.f / 60.f;
        // The frame rate is slow while the last second's frames average over target * slowFactor; a step
        // down comes once it has been slow for slowSeconds.
        float slowFactor = 1.15f;
        float slowSeconds = 2.f;
        // Seconds the target must hold before a step up is tried (doubled after each step up taken back).
        float raiseSeconds = 6.f;
        // No two steps closer than this.
        float minStepSeconds = 3.f;
        // A device with more pixels than this starts at the scale that brings it down to them.
        float comfortablePixels = 1.6e6f;
        std::vector<Level> ladder = {{1.f, 512}, {0.9f, 512}, {0.8f, 512}, {0.7f, 512},
                                     {0.6f, 512}, {0.6f, 256}, {0.6f, 0}};
    };

    QualityGovernor() : QualityGovernor(Settings{}) {}
    explicit QualityGovernor(Settings settings);

    // Picks the start level for a screen of that many device pixels: the best level whose scale keeps the
    // pixels drawn within comfortablePixels (at least the lowest scale). Forgets what was measured.
    void StartFor(int devicePixelsWide, int devicePixelsHigh);
    // Takes one frame's real duration; true when the level changed.
    bool AddFrame(float seconds);

    const Level& Current() const { return settings_.ladder[step_]; }
    std::size_t Step() const { return step_; }
    const Settings& GetSettings() const { return settings_; }

private:
    void ChangeTo(std::size_t step);
    float WindowAverage() const;

    Settings settings_;
    std::size_t step_ = 0;
    static constexpr float kAverageSeconds = 1.f;
    std::deque<float> window_;  // the last second of frames, oldest first
    float windowSeconds_ = 0.f;
    float sinceStep_ = 0.f;
    float atTarget_ = 0.f;  // seconds the frame rate has held the target without a break
    float slowFor_ = 0.f;   // seconds it has been slow without a break
    float raiseWait_ = 0.f;     // what a step up waits for now
    bool lastWasRaise_ = false;
};

}  // namespace platform
