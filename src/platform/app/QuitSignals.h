// The operating system's requests to stop (Ctrl-C, kill, logout, a closed terminal) as a flag that the frame
// loop reads: SIGINT, SIGTERM and SIGHUP only set it, so the application leaves through its ordinary quit
// (the game saves, the store flushes) at the end of the frame it is in. Native builds only.
#pragma once

namespace platform {

class QuitSignals {
public:
    // Installs the handlers (once; later calls do nothing).
    static void Install();
    // True once one of the signals has arrived.
    static bool Requested();
    // The signal that arrived, or 0.
    static int Signal();
    // Forgets an arrived signal (for tests).
    static void Reset();
};

}  // namespace platform
