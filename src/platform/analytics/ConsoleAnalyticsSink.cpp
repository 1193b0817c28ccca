/*
 * Formats each event as a JSON line, passes it to the writer at once and keeps the newest lines in
 * a bounded queue.
 */
#include "platform/analytics/ConsoleAnalyticsSink.h"

#include "platform/json/CounterJsonWriter.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace platform {

namespace {
std::int64_t UnixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void WriteStdout(std::string_view line) {
    // Written by length, since a string_view need not end in a null character.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
}  // namespace

ConsoleAnalyticsSink::ConsoleAnalyticsSink(std::size_t kept, Writer writer, Clock clock)
    : kept_(kept),
      writer_(writer ? std::move(writer) : Writer(WriteStdout)),
      clock_(clock ? std::move(clock) : Clock(UnixMilliseconds)) {}

void ConsoleAnalyticsSink::RecordDesignEvent(std::string_view name, double value) {
    CounterJsonWriter line;
    line.Field("t", clock_()).Field("name", name).Field("value", value);
    std::string text = line.ToString();
    writer_(text);
    // Must come before the size check: with nothing kept, an empty queue would match the limit and
    // be popped.
    if (kept_ == 0) return;
    if (recent_.size() == kept_) recent_.pop_front();
    recent_.push_back(std::move(text));
}

std::string ConsoleAnalyticsSink::RecentJson() const {
    std::string out = "[";
    for (const std::string& line : recent_) {
        // Longer than the opening bracket means a line precedes this one; no lines give "[]".
        if (out.size() > 1) out += ',';
        out += line;
    }
    out += ']';
    return out;
}

}  // namespace platform
