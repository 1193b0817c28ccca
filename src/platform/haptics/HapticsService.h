// Short vibration pulses through a VibrationDevice (none until one is set). Pulses are skipped while disabled
// and while a finger is sliding (a scroll or pan would turn them into a buzz), and two pulses keep a minimum
// gap so a burst of events gives one pulse.
#pragma once

#include "platform/core/Engine.h"
#include "platform/haptics/VibrationDevice.h"

#include <memory>
#include <string>

namespace platform {

class HapticsService final : public Service {
public:
    static constexpr double MinGap = 0.08;       // seconds between two pulses
    static constexpr int MaxMilliseconds = 400;  // longer requests are cut to this

    explicit HapticsService(Engine& engine);

    void SetDevice(std::unique_ptr<VibrationDevice> device);
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }
    // True while the game scrolls or pans under a finger; pulses asked for meanwhile are dropped.
    void SetScrolling(bool scrolling) { scrolling_ = scrolling; }
    // Returns whether the pulse went to the device.
    bool Vibrate(const std::string& name, int milliseconds);

private:
    Engine& engine_;
    std::unique_ptr<VibrationDevice> device_;
    bool enabled_ = true;
    bool scrolling_ = false;
    double lastPulse_ = -1e9;
};

}  // namespace platform
