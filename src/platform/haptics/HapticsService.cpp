/*
 * Filters vibration requests by state, duration and spacing, then passes accepted ones to a
 * replaceable device.
 */
#include "platform/haptics/HapticsService.h"

#include <algorithm>

namespace platform {

HapticsService::HapticsService(Engine& engine)
    : engine_(engine), device_(std::make_unique<NullVibrationDevice>()) {}

void HapticsService::SetDevice(std::unique_ptr<VibrationDevice> device) {
    // Null becomes a do-nothing device, so Vibrate needs no check.
    device_ = device ? std::move(device) : std::make_unique<NullVibrationDevice>();
}

bool HapticsService::Vibrate(const std::string& name, int milliseconds) {
    if (!enabled_ || scrolling_ || milliseconds <= 0) return false;
    const double now = engine_.GetTime().RealTimeSinceStartup();
    // A refused request leaves lastPulse_ alone, so it doesn't extend the wait.
    if (now - lastPulse_ < MinGap) return false;
    lastPulse_ = now;
    device_->Vibrate(name, std::min(milliseconds, MaxMilliseconds));
    return true;
}

}  // namespace platform
