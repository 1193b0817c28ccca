#include "platform/browser/Browser.h"

#include <utility>

namespace platform {
namespace {

constexpr std::string_view kScheme = "https://";

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHostCharacter(char c) {
    return IsAsciiLetterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%';
}

bool IsIpv6Character(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

bool AllOf(std::string_view text, bool (*test)(char)) {
    for (char c : text) {
        if (!test(c)) return false;
    }
    return true;
}

bool StartsWithSchemeIgnoringCase(std::string_view url) {
    if (url.size() < kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    return true;
}

// host[:port], with host a name or [IPv6].
bool IsValidHostAndPort(std::string_view hostPort) {
    std::string_view host = hostPort;
    std::string_view port;
    if (!hostPort.empty() && hostPort.front() == '[') {
        const std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        if (!AllOf(hostPort.substr(1, close - 1), IsIpv6Character)) return false;
        const std::string_view rest = hostPort.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return false;
        host = {};
        port = rest.empty() ? rest : rest.substr(1);
        if (!rest.empty() && port.empty()) return false;
    } else {
        const std::size_t colon = hostPort.find(':');
        if (colon != std::string_view::npos) {
            host = hostPort.substr(0, colon);
            port = hostPort.substr(colon + 1);
            if (port.empty()) return false;
        }
        if (host.empty() || !AllOf(host, IsHostCharacter)) return false;
    }
    return port.size() <= 5 && AllOf(port, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Browser::Browser(Launcher launcher) : launcher_(std::move(launcher)) {}

bool Browser::IsAcceptedUrl(std::string_view url) {
    if (!StartsWithSchemeIgnoringCase(url)) return false;
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) return false;  // control characters, space, DEL, non-ASCII
    }
    const std::string_view rest = url.substr(kScheme.size());
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);  // user information is not part of the host
    }
    return IsValidHostAndPort(authority);
}

}  // namespace platform
