#include "platform/browser/Browser.h"

#include "platform/log/Log.h"

#include <arpa/inet.h>

#include <utility>

namespace platform {
namespace {

constexpr std::string_view kScheme = "https://";
constexpr std::size_t kMaxLabel = 63;
constexpr std::size_t kMaxHost = 253;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c);
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!IsDigit(c)) return false;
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

std::vector<std::string_view> Labels(std::string_view host) {
    std::vector<std::string_view> labels;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = host.find('.', start);
        labels.push_back(host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return labels;
        start = dot + 1;
    }
}

// A decimal part of a dotted IPv4 address, written the one way a browser writes it back (no leading zero).
bool IsIpv4Part(std::string_view part) {
    if (!AllDigits(part) || part.size() > 3 || (part.size() > 1 && part.front() == '0')) return false;
    int value = 0;
    for (char c : part) value = value * 10 + (c - '0');
    return value <= 255;
}

// A host name of labels (letters, digits and inner hyphens) joined by single dots. A browser reads a name
// whose last label is a number as an IPv4 address, in forms such as 0x7f.1 or 1.2.3: only the plain
// four-part form is taken, since only it names the same address as written.
bool IsValidHostName(std::string_view host) {
    if (host.empty() || host.size() > kMaxHost) return false;
    const std::vector<std::string_view> labels = Labels(host);
    for (std::string_view label : labels) {
        if (label.empty() || label.size() > kMaxLabel) return false;
        if (label.front() == '-' || label.back() == '-') return false;
        for (char c : label) {
            if (!IsAsciiLetterOrDigit(c) && c != '-') return false;
        }
    }
    const std::string_view last = labels.back();
    const bool numeric = AllDigits(last) || (last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X'));
    if (!numeric) return true;
    if (labels.size() != 4) return false;
    for (std::string_view label : labels) {
        if (!IsIpv4Part(label)) return false;
    }
    return true;
}

bool IsValidIpv6(std::string_view literal) {
    if (literal.empty() || literal.size() > 45) return false;
    const std::string text(literal);
    unsigned char address[16];
    return ::inet_pton(AF_INET6, text.c_str(), address) == 1;
}

bool IsValidPort(std::string_view port) {
    if (!AllDigits(port) || port.size() > 5) return false;
    long value = 0;
    for (char c : port) value = value * 10 + (c - '0');
    return value >= 1 && value <= 65535;
}

// host[:port], with host a name or [IPv6]; gives the host, or nothing when either part is not valid.
std::string_view HostOf(std::string_view hostPort) {
    std::string_view host = hostPort;
    std::string_view port;
    bool hasPort = false;
    if (!hostPort.empty() && hostPort.front() == '[') {
        const std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos) return {};
        host = hostPort.substr(0, close + 1);
        const std::string_view rest = hostPort.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return {};
            port = rest.substr(1);
            hasPort = true;
        }
        if (!IsValidIpv6(host.substr(1, host.size() - 2))) return {};
    } else {
        if (const std::size_t colon = hostPort.find(':'); colon != std::string_view::npos) {
            host = hostPort.substr(0, colon);
            port = hostPort.substr(colon + 1);
            hasPort = true;
        }
        if (!IsValidHostName(host)) return {};
    }
    if (hasPort && !IsValidPort(port)) return {};
    return host;
}

// The address as it may appear in a log line: anything unprintable becomes '?'.
std::string Printable(std::string_view text) {
    std::string out(text.substr(0, 200));
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) c = '?';
    }
    return out;
}

}  // namespace

Browser::Browser(Launcher launcher) : launcher_(std::move(launcher)) {}

std::string Browser::AcceptedHost(std::string_view url) {
    if (!StartsWithSchemeIgnoringCase(url)) return {};
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) return {};  // control characters, space, DEL, non-ASCII
    }
    // As a browser reads an https address: the authority ends at the first '/', '?', '#' or '\', and its
    // host follows the last '@' in it (what comes before is user information).
    const std::string_view rest = url.substr(kScheme.size());
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    return std::string(HostOf(authority));
}

bool Browser::IsAcceptedUrl(std::string_view url) { return !AcceptedHost(url).empty(); }

bool Browser::CheckBeforeOpening(std::string_view url) {
    if (IsAcceptedUrl(url)) return true;
    Log::Warning("browser: refused to open \"{}\": only plain https:// addresses are opened", Printable(url));
    return false;
}

}  // namespace platform
