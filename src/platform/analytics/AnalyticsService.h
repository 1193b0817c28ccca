// The analytics service of the platform: it records named design events with a number. The application
// builds the names; the service only stores or transports them.
#pragma once

#include <string_view>

namespace platform {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void RecordDesignEvent(std::string_view name, double value) = 0;
    // Hands the recorded events on (to a file, a server); the engine calls it when it flushes the key-value
    // store (pause, focus loss, quit, and the store's once-a-second flush).
    virtual void Flush() = 0;
};

}  // namespace platform
