/*
 * Silences stderr by pointing its descriptor at /dev/null and later puts the saved duplicate back;
 * g_savedStderr is negative while nothing is saved.
 */
#include "platform/audio/AudioContext.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

namespace platform::audio_context {

namespace {
int g_savedStderr = -1;
}

void Resume() {}
bool IsSuspended() {
    return false;
}

void MuteLibraryOutput() {
    // A second mute in a row would save /dev/null as the original.
    if (g_savedStderr >= 0) return;
    std::fflush(stderr);
    g_savedStderr = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        close(null);
    }
}

void RestoreLibraryOutput() {
    if (g_savedStderr < 0) return;
    std::fflush(stderr);
    dup2(g_savedStderr, STDERR_FILENO);
    close(g_savedStderr);
    g_savedStderr = -1;
}

}  // namespace platform::audio_context
