/*
 * Hands each message to stderr, if its level is high enough, and then to every installed sink. One
 * shared state object holds the stderr level, the sinks and the error and warning counts. A
 * LogCapture installs a sink in its constructor, collects what arrives in its own lines and
 * removes the sink in its destructor; its queries search those lines.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

struct LogState {
    LogLevel stderrLevel = LogLevel::Info;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
    std::size_t errors = 0;
    std::size_t warnings = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (level == LogLevel::Error) ++s.errors;
    if (level == LogLevel::Warning) ++s.warnings;
    if (level >= s.stderrLevel) {
        // A string_view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    }
    // A sink may remove itself while being called: iterate over a copy.
    auto sinks = s.sinks;
    // Sinks added or removed during this loop take effect from the next Write; one removed before
    // its turn still gets this message.
    for (auto& [id, sink] : sinks) sink(level, message);
}

void Log::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    // Ids count up from 1 and are not handed out twice, so removing one again matches nothing.
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const auto& e) { return e.first == id; }),
                sinks.end());
}

std::size_t Log::ErrorCount() { return State().errors; }
std::size_t Log::WarningCount() { return State().warnings; }
void Log::ResetCounts() {
    State().errors = 0;
    State().warnings = 0;
}

LogCapture::LogCapture()
    : sinkId_(Log::AddSink([this](LogLevel level, std::string_view m) { lines_.emplace_back(level, std::string(m)); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const auto& l) { return l.first == level && l.second.find(fragment) != std::string::npos; });
}

std::size_t LogCapture::Count(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const auto& l) { return l.first == level; }));
}

}  // namespace platform
