#include "platform/app/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace platform {

namespace {

volatile std::sig_atomic_t g_signal = 0;
bool g_installed = false;

// Async-signal-safe: one store to a sig_atomic_t, nothing else.
extern "C" void RecordQuitSignal(int signal) { g_signal = signal; }

}  // namespace

void QuitSignals::Install() {
    if (g_installed) return;
    g_installed = true;
    struct sigaction action {};
    action.sa_handler = RecordQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted waits (the display's vsync, a read) come back instead of restarting, so the loop sees the
    // flag at once.
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool QuitSignals::Requested() { return g_signal != 0; }

int QuitSignals::Signal() { return static_cast<int>(g_signal); }

void QuitSignals::Reset() { g_signal = 0; }

}  // namespace platform
