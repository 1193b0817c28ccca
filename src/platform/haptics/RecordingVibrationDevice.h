// A vibration device for tests and the simulator: remembers every pulse, by name and length. The log is
// shared so it outlives the service that owns the device.
#pragma once

#include "platform/haptics/VibrationDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class RecordingVibrationDevice final : public VibrationDevice {
public:
    struct Pulse {
        std::string name;
        int milliseconds = 0;
    };
    struct Log {
        std::vector<Pulse> pulses;
        std::map<std::string, int> CountsByName() const {
            std::map<std::string, int> out;
            for (const auto& p : pulses) ++out[p.name];
            return out;
        }
    };

    RecordingVibrationDevice() : log_(std::make_shared<Log>()) {}
    std::shared_ptr<const Log> Recorded() const { return log_; }
    void Vibrate(const std::string& name, int milliseconds) override {
        log_->pulses.push_back({name, milliseconds});
    }

private:
    std::shared_ptr<Log> log_;
};

}  // namespace platform
