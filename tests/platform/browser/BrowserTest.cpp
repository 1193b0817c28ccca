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
