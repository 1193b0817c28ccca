// Opening a web page in the system browser.
//
// Only https addresses are opened, and only when a browser would read the same host from them: the scheme
// "https://" in any case; a host of labels (letters, digits, hyphens not at either end) joined by single dots,
// a plain dotted IPv4 address or an IPv6 literal in brackets; an optional port from 1 to 65535; and no
// control character, white space or non-ASCII byte anywhere (non-ASCII must be percent-encoded). The
// authority ends at '/', '?', '#' or '\', as in a browser. A refused address is logged.
//
// Natively the address is handed to xdg-open as one argument of a new process (fork and execvp, no shell), so
// nothing in it can run as a command. On the web it opens in a new tab of the page's browser.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct LaunchCommand {
    std::string program;                 // looked up in PATH
    std::vector<std::string> arguments;  // argv[1..]

    bool operator==(const LaunchCommand&) const = default;
};

// Starts a program; true when it could be started.
using Launcher = std::function<bool(const LaunchCommand&)>;

class Browser {
public:
    static constexpr const char* kOpener = "xdg-open";

    Browser();  // launches with SpawnDetached (natively)
    explicit Browser(Launcher launcher);

    // False for an address that is not accepted, on the web, and when the opener could not be started.
    bool OpenUrl(std::string_view url);

    static bool IsAcceptedUrl(std::string_view url);
    // The host a browser reads from an accepted address; empty when the address is refused.
    static std::string AcceptedHost(std::string_view url);

private:
    // True for an accepted address; logs a refused one.
    static bool CheckBeforeOpening(std::string_view url);

    Launcher launcher_;
};

// Starts the program in its own process, detached: the game does not wait for it and no zombie is left. True
// when the program was found and executed. Native only.
bool SpawnDetached(const LaunchCommand& command);

}  // namespace platform
