// What the haptics service pulses through: the browser's navigator.vibrate on the web, nothing natively
// (NullVibrationDevice), a log in tests and the simulator (RecordingVibrationDevice).
#pragma once

#include <string>

namespace platform {

class VibrationDevice {
public:
    virtual ~VibrationDevice() = default;
    // One pulse of the given length; name says what it is for (logs and recordings).
    virtual void Vibrate(const std::string& name, int milliseconds) = 0;
};

class NullVibrationDevice final : public VibrationDevice {
public:
    void Vibrate(const std::string& /*name*/, int /*milliseconds*/) override {}
};

}  // namespace platform
