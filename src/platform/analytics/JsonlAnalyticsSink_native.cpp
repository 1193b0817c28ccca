/*
 * Collects events as JSON lines in memory and appends them to the file on Flush, which the
 * destructor also calls. Whatever a flush fails to write stays queued for the next one.
 */
#include "platform/analytics/JsonlAnalyticsSink.h"

#include "platform/json/CounterJsonWriter.h"
#include "platform/log/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <utility>

namespace platform {

std::int64_t JsonlAnalyticsSink::SystemUnixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

JsonlAnalyticsSink::JsonlAnalyticsSink(std::filesystem::path dataDirectory, Clock clock)
    : file_(std::move(dataDirectory) / kFileName), clock_(std::move(clock)) {}

JsonlAnalyticsSink::~JsonlAnalyticsSink() {
    Flush();
}

void JsonlAnalyticsSink::RecordDesignEvent(std::string_view name, double value) {
    CounterJsonWriter line;
    line.Field("t", clock_ ? clock_() : SystemUnixMilliseconds()).Field("name", name).Field("value", value);
    pending_ += line.ToString();
    pending_ += '\n';
}

void JsonlAnalyticsSink::Flush() {
    if (pending_.empty()) return;
    std::error_code folderError;
    // A failure here is not reported itself; the open below then fails and supplies the error.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), folderError);

    std::size_t written = 0;
    int error = 0;
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
    } else {
        while (written < pending_.size()) {
            const ssize_t n = ::write(fd, pending_.data() + written, pending_.size() - written);
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write of zero bytes sets no errno, so a general I/O error stands in and the
                // loop cannot spin.
                error = n < 0 ? errno : EIO;
                break;
            }
            written += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    // If 120 of 300 bytes were written, the other 180 stay and the next flush continues there,
    // even in the middle of a line.
    pending_.erase(0, written);  // what reached the file is never written twice

    if (error == 0) {
        if (lastFlushFailed_) Log::Info("analytics: writing {} works again", file_.string());
        lastFlushFailed_ = false;
        return;
    }
    // Only the first of several failures in a row is logged; a success rearms the message.
    if (!lastFlushFailed_) {
        Log::Error("analytics: cannot append to {}: {}; {} bytes of events kept in memory", file_.string(),
                   std::strerror(error), pending_.size());
    }
    lastFlushFailed_ = true;
}

}  // namespace platform
