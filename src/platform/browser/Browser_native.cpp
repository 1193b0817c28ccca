#include "platform/browser/Browser.h"

#include "platform/log/Log.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

void WriteErrno(int fd, int error) {
    [[maybe_unused]] ssize_t n = ::write(fd, &error, sizeof error);
}

}  // namespace

Browser::Browser() : launcher_(SpawnDetached) {}

bool Browser::OpenUrl(std::string_view url) {
    if (!CheckBeforeOpening(url)) return false;
    if (!launcher_) return false;
    return launcher_(LaunchCommand{kOpener, {std::string(url)}});
}

bool SpawnDetached(const LaunchCommand& command) {
    // Everything the child needs is prepared before fork: between fork and exec only system calls are made.
    std::vector<std::string> strings;
    strings.reserve(command.arguments.size() + 1);
    strings.push_back(command.program);
    strings.insert(strings.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it (close-on-exec).
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        Log::Error("browser: cannot start {}: {}", command.program, std::strerror(errno));
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        Log::Error("browser: cannot start {}: {}", command.program, std::strerror(error));
        return false;
    }
    if (child == 0) {
        // The intermediate child exits at once, so the program is re-parented and never becomes our zombie.
        ::close(pipeFds[0]);
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            ::execvp(argv[0], argv.data());
            WriteErrno(pipeFds[1], errno);
            ::_exit(127);
        }
        if (grandchild < 0) WriteErrno(pipeFds[1], errno);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t n;
    do {
        n = ::read(pipeFds[0], &execError, sizeof execError);
    } while (n < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    if (n == static_cast<ssize_t>(sizeof execError)) {
        Log::Error("browser: cannot start {}: {}", command.program, std::strerror(execError));
        return false;
    }
    return true;
}

}  // namespace platform
