// Native analytics service: appends one JSON line per design event to <data folder>/analytics.jsonl,
//     {"t":1718000000000,"name":"Level:3_Completed","value":95.0}
// with t the Unix time in milliseconds when the event was recorded (from the injectable clock), the name as
// a JSON string (quotes, new lines and invalid UTF-8 escaped or replaced, so one event is always one line)
// and the value as CounterJsonWriter writes doubles (null when not finite).
//
// Events are kept in memory and appended to the file on Flush() and when the sink is destroyed; the file is
// never truncated. When the file cannot be written, one error is logged and the unwritten lines stay in
// memory for the next Flush().
#pragma once

#include "platform/analytics/AnalyticsService.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class JsonlAnalyticsSink final : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    using Clock = std::function<std::int64_t()>;  // Unix time in milliseconds

    static std::int64_t SystemUnixMilliseconds();

    // The folder is created at the first flush when missing.
    explicit JsonlAnalyticsSink(std::filesystem::path dataDirectory, Clock clock = SystemUnixMilliseconds);
    ~JsonlAnalyticsSink() override;
    JsonlAnalyticsSink(const JsonlAnalyticsSink&) = delete;
    JsonlAnalyticsSink& operator=(const JsonlAnalyticsSink&) = delete;

    void RecordDesignEvent(std::string_view name, double value) override;
    void Flush() override;

    const std::filesystem::path& FilePath() const { return file_; }
    // Bytes recorded but not yet in the file.
    std::size_t PendingBytes() const { return pending_.size(); }

private:
    std::filesystem::path file_;
    Clock clock_;
    std::string pending_;  // complete lines, each ending in '\n'
    bool lastFlushFailed_ = false;
};

}  // namespace platform
