// Process-wide log with levels. Lines go to stderr and to any installed sinks, so tests and the simulator can
// see what was logged and count the errors.
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);

    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }

    // Lines below this level are not printed to stderr (sinks still see them). Default: Info.
    static void SetStderrLevel(LogLevel level);

    // Pairing: AddSink returns an id that RemoveSink takes.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Counts since start (or the last ResetCounts), for the simulator's exit status and for tests.
    static std::size_t ErrorCount();
    static std::size_t WarningCount();
    static void ResetCounts();
};

// Captures every line logged while it lives; for tests that check a clear log line was written.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(LogLevel level, std::string_view fragment) const;
    std::size_t Count(LogLevel level) const;
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }

private:
    int sinkId_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

}  // namespace platform
