// Analytics service of the web build: each design event is written at once as one line to the browser
// console (the same JSON line the native sink appends to its file) and the last events are kept in memory,
// where the page can look at them. Nothing is sent anywhere.
#pragma once

#include "platform/analytics/AnalyticsService.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class ConsoleAnalyticsSink final : public AnalyticsService {
public:
    static constexpr std::size_t kDefaultKept = 200;
    using Clock = std::function<std::int64_t()>;         // Unix time in milliseconds
    using Writer = std::function<void(std::string_view)>;  // one line, without its line break

    // Without a writer, lines go to standard output (the console, in the browser).
    explicit ConsoleAnalyticsSink(std::size_t kept = kDefaultKept, Writer writer = {}, Clock clock = {});

    void RecordDesignEvent(std::string_view name, double value) override;
    void Flush() override {}

    // The kept lines, oldest first; at most `kept` of them.
    const std::deque<std::string>& Recent() const { return recent_; }
    // A JSON array of the kept lines.
    std::string RecentJson() const;

private:
    std::size_t kept_;
    Writer writer_;
    Clock clock_;
    std::deque<std::string> recent_;
};

}  // namespace platform
