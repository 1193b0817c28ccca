// Pulses through the page's navigator.vibrate, where the browser has it (phones; desktops ignore it).
#pragma once

#include "platform/haptics/VibrationDevice.h"

namespace platform {

class BrowserVibrationDevice final : public VibrationDevice {
public:
    void Vibrate(const std::string& name, int milliseconds) override;
};

}  // namespace platform
