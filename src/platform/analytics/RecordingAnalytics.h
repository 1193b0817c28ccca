// Analytics service for tests: keeps every event in the order it was recorded.
#pragma once

#include "platform/analytics/AnalyticsService.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One recorded event, owning its name because the recorder is only lent a view of it.
struct DesignEvent {
    std::string name;
    double value = 0.0;

    // Values compare exactly, without tolerance, and a NaN value never equals itself.
    bool operator==(const DesignEvent&) const = default;
};

class RecordingAnalytics final : public AnalyticsService {
public:
    void RecordDesignEvent(std::string_view name, double value) override {
        events_.push_back({std::string(name), value});
    }
    // Only counts the call; the events stay until Clear.
    void Flush() override { ++flushCount_; }

    const std::vector<DesignEvent>& Events() const { return events_; }
    std::vector<std::string> Names() const;
    // Leaves the flush count as it was.
    void Clear() { events_.clear(); }
    std::size_t FlushCount() const { return flushCount_; }

private:
    std::vector<DesignEvent> events_;
    std::size_t flushCount_ = 0;
};

}  // namespace platform
