#include "platform/browser/Browser.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(Browser, OnlyPlainHttpsAddressesAreAccepted) {
    const std::vector<std::string> accepted = {
        "https://example.com",
        "https://example.com/",
        "HTTPS://EXAMPLE.COM/Survey?id=3&lang=fr#top",
        "HtTpS://example.com",
        "https://forms.example.co.uk:8443/path/to/survey",
        "https://user:pass@example.com/x",
        "https://[2001:db8::1]:443/",
        "https://example.com/a%20b",
    };
    const std::vector<std::string> rejected = {
        "",
        "http://example.com",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "https:example.com",
        "https:/example.com",
        "https://",
        "https:///path",
        "https://?q=1",
        "https://#frag",
        "https://:443/",
        "https://user@/",
        "https://example.com:",
        "https://example.com:12ab/",
        "https://[]/",
        "https://[::1",
        "https://x; rm -rf /",
        "https://example.com/with space",
        "https://example.com/\nsecond line",
        "https://example.com/\r",
        "https://example.com/\ttab",
        std::string("https://example.com/\0nul", 24),
        "https://example.com/\x7f",
        "https://ex\xC3\xA4mple.com/",
        " https://example.com",
        "https://example.com ",
        "-https://example.com",
        "https://x;rm",  // harmless without a shell, but not a host name either
        "https://exa$(reboot)mple.com",
        "https://example.com`id`",  // refused: the host ends at no '/', so '`' is part of it
    };
    for (const std::string& url : accepted) EXPECT_TRUE(Browser::IsAcceptedUrl(url)) << url;
    for (const std::string& url : rejected) EXPECT_FALSE(Browser::IsAcceptedUrl(url)) << url;
}

// The host is what a browser's URL parser reads from the address, or the address is refused (empty).
TEST(Browser, TheHostIsReadAsABrowserReadsIt) {
    struct Case {
        std::string url;
        std::string host;
    };
    const Case cases[] = {
        {"https://survey.example.com/q?x=1", "survey.example.com"},
        {"https://a-b.example:443/", "a-b.example"},
        {"https://x.example:1", "x.example"},
        {"https://x.example:65535/", "x.example"},
        {"https://user:pass@example.com/x", "example.com"},
        {"https://a@b@host.example/", "host.example"},
        {"https://192.0.2.7/", "192.0.2.7"},
        {"https://[2001:db8::1]:443/", "[2001:db8::1]"},
        {"https://localhost/", "localhost"},
        // A backslash ends the authority as '/' does: the host is the one before it.
        {"https://good.example\\@evil.example/", "good.example"},
        {"https://good.example\\evil", "good.example"},
        // Hyphens at the ends of a label, empty labels, escapes and characters outside names.
        {"https://-/", ""},
        {"https://-a.example/", ""},
        {"https://a-.example/", ""},
        {"https://../", ""},
        {"https://.example.com/", ""},
        {"https://example.com./", ""},
        {"https://a..b/", ""},
        {"https://%00/", ""},
        {"https://ex%41mple.com/", ""},
        {"https://under_score.example/", ""},
        {"https://til~de.example/", ""},
        {"https://" + std::string(64, 'a') + ".example/", ""},
        // Ports outside 1..65535.
        {"https://example.com:99999/", ""},
        {"https://example.com:65536/", ""},
        {"https://example.com:0/", ""},
        {"https://example.com:123456/", ""},
        // Names a browser would read as another IPv4 address than written.
        {"https://0x7f.1/", ""},
        {"https://1.2.3/", ""},
        {"https://127.0.0.01/", ""},
        {"https://256.1.1.1/", ""},
        {"https://example.123/", ""},
        // Bracketed literals that are not IPv6 addresses.
        {"https://[:::::]/", ""},
        {"https://[1.2.3.4]/", ""},
        {"https://[fe80::1%25eth0]/", ""},
        {"https://[::1]x/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Browser::AcceptedHost(c.url), c.host) << c.url;
        EXPECT_EQ(Browser::IsAcceptedUrl(c.url), !c.host.empty()) << c.url;
    }
}

TEST(Browser, TheOpenerGetsTheAddressAsExactlyOneArgument) {
    std::vector<LaunchCommand> launched;
    Browser browser([&](const LaunchCommand& command) {
        launched.push_back(command);
        return true;
    });
    const std::string url = "https://survey.example.com/agrimo?farm=3&name='x'";
    EXPECT_TRUE(browser.OpenUrl(url));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].program, "xdg-open");
    ASSERT_EQ(launched[0].arguments.size(), 1u);
    EXPECT_EQ(launched[0].arguments[0], url);
}

TEST(Browser, RefusedAddressesLaunchNothing) {
    int launches = 0;
    Browser browser([&](const LaunchCommand&) { return ++launches > 0; });
    LogCapture log;
    EXPECT_FALSE(browser.OpenUrl("https://x; rm -rf /"));
    EXPECT_FALSE(browser.OpenUrl("http://example.com"));
    EXPECT_FALSE(browser.OpenUrl("https://example.com/\nrm"));
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "browser: refused to open \"https://example.com/?rm\""));
}

TEST(Browser, AFailingOpenerGivesFalse) {
    Browser browser([](const LaunchCommand&) { return false; });
    EXPECT_FALSE(browser.OpenUrl("https://example.com"));
}

// The real launcher, with harmless programs instead of a browser.
TEST(SpawnDetached, RunsTheProgramWithEachArgumentVerbatimAndNoShell) {
    std::string pattern = (fs::temp_directory_path() / "agrimo-browser-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    const fs::path target = dir / "https:__x; touch pwned; echo $(id) `id`";
    ASSERT_TRUE(SpawnDetached({"touch", {target.string()}}));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(target) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(fs::exists(target));  // one file, named by the whole argument
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists("pwned"));

    // The intermediate child has been reaped and the program is not our child: nothing is left to wait for.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

TEST(SpawnDetached, AMissingProgramGivesFalseAndAnError) {
    LogCapture log;
    EXPECT_FALSE(SpawnDetached({"agrimo-no-such-program-anywhere", {"https://example.com"}}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "browser: cannot start agrimo-no-such-program-anywhere"));
}

}  // namespace
}  // namespace platform
