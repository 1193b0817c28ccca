/*
 * Checks two analytics services: one that keeps design events in memory and one that appends them
 * to a file as JSON lines. The file tests run a sink in a fresh temporary folder with a stepping
 * clock, flush or destroy it, then read the file back as text or parsed JSON. Recorded events stay
 * in the sink's buffer until a flush or the destructor, so a test must do one of these before it
 * reads the file.
 */
#include "platform/analytics/JsonlAnalyticsSink.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Owns a unique folder for one test. Declare it before the sink: locals are destroyed in reverse
// order, so a sink that writes in its destructor still finds the folder there.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "agrimo-analytics-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the folder, so the pattern
        // must be a writable string and must end in them.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the test program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::vector<std::string> Lines(const fs::path& file) {
    // Binary mode keeps a stray \r visible in the line, since getline removes just the \n. A file
    // that does not exist gives an empty list.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A clock that ticks one millisecond per reading, from a fixed start.
JsonlAnalyticsSink::Clock SteppingClock(std::int64_t start) {
    // The lambda is mutable because it advances its own copy of the start: from 10 it returns 10,
    // then 11.
    return [now = start]() mutable { return now++; };
}

TEST(RecordingAnalytics, KeepsEventsInOrder) {
    RecordingAnalytics analytics;
    AnalyticsService& service = analytics;
    service.RecordDesignEvent("Miscellaneous:DailySessions:0", 0);
    service.RecordDesignEvent("Onboarding:1_OnboardingStarted", 12);
    service.RecordDesignEvent("Level:1_Completed", 95);
    service.Flush();
    EXPECT_EQ(analytics.Names(),
              (std::vector<std::string>{"Miscellaneous:DailySessions:0", "Onboarding:1_OnboardingStarted",
                                        "Level:1_Completed"}));
    EXPECT_EQ(analytics.Events()[2], (DesignEvent{"Level:1_Completed", 95}));
    EXPECT_EQ(analytics.FlushCount(), 1u);
    analytics.Clear();
    EXPECT_TRUE(analytics.Events().empty());
}

TEST(JsonlAnalyticsSink, WritesOneJsonLinePerEventOnFlush) {
    TempDir dir;
    // The "data" folder does not exist yet, so the sink has to create it before it can write.
    JsonlAnalyticsSink sink(dir.Path() / "data", SteppingClock(1700000000000));
    EXPECT_EQ(sink.FilePath(), dir.Path() / "data" / "analytics.jsonl");
    sink.RecordDesignEvent("Level:3_Completed", 95);
    sink.RecordDesignEvent("Playtime:TimePlayed:InSeconds:10", 0);
    EXPECT_FALSE(fs::exists(sink.FilePath()));  // buffered until the flush
    sink.Flush();
    EXPECT_EQ(sink.PendingBytes(), 0u);
    EXPECT_EQ(Lines(sink.FilePath()),
              (std::vector<std::string>{
                  R"({"t":1700000000000,"name":"Level:3_Completed","value":95.0})",
                  R"({"t":1700000000001,"name":"Playtime:TimePlayed:InSeconds:10","value":0.0})"}));
}

TEST(JsonlAnalyticsSink, ReopeningAppendsAndNeverTruncates) {
    TempDir dir;
    // This stream is a temporary: it is closed at the end of the statement, so the earlier line is
    // on disk before a sink opens the file.
    std::ofstream(dir.Path() / JsonlAnalyticsSink::kFileName)
        << R"({"t":1,"name":"earlier run","value":1.0})" << '\n';
    {
        JsonlAnalyticsSink first(dir.Path(), SteppingClock(10));
        first.RecordDesignEvent("a", 1);
        first.Flush();
        first.RecordDesignEvent("b", 2);
        first.Flush();
    }
    {
        JsonlAnalyticsSink second(dir.Path(), SteppingClock(20));
        second.RecordDesignEvent("c", 3);
        // no Flush: the destructor writes what is left
    }
    const auto lines = Lines(dir.Path() / JsonlAnalyticsSink::kFileName);
    ASSERT_EQ(lines.size(), 4u);
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        const ParseResult parsed = ParseJson(line);
        ASSERT_TRUE(parsed) << line;
        names.push_back(parsed.value->at("name").get<std::string>());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"earlier run", "a", "b", "c"}));
    // The fourth line is the event "c", stamped with the first reading of the second sink's clock,
    // which starts at 20.
    EXPECT_EQ(ParseJson(lines[3]).value->at("t").get<std::int64_t>(), 20);
}

TEST(JsonlAnalyticsSink, AwkwardNamesStayOneValidJsonLine) {
    TempDir dir;
    const std::vector<std::string> names = {"say \"hi\"",
                                            "two\nlines",
                                            "cr\rlf\r\n",
                                            "back\\slash",
                                            "tab\t",
                                            "nul \x01 \x1f",
                                            "Land:Pr\xC3\xA9_Bought",
                                            "bad \xff utf8",
                                            ""};
    {
        JsonlAnalyticsSink sink(dir.Path(), SteppingClock(0));
        for (const std::string& name : names) sink.RecordDesignEvent(name, -1.5);
    }
    const auto lines = Lines(dir.Path() / JsonlAnalyticsSink::kFileName);
    // A raw newline let through from a name would split its event in two. Checking the count first
    // shows that and keeps the index below valid for both lists.
    ASSERT_EQ(lines.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const ParseResult parsed = ParseJson(lines[i]);
        ASSERT_TRUE(parsed) << lines[i];
        const std::string name = parsed.value->at("name").get<std::string>();
        // The byte 0xFF cannot occur in UTF-8, and JSON text must be valid Unicode, so it comes
        // back as U+FFFD, whose UTF-8 form is EF BF BD.
        if (names[i] == "bad \xff utf8") {
            EXPECT_EQ(name, "bad \xEF\xBF\xBD utf8");  // replaced, not dropped
        } else {
            EXPECT_EQ(name, names[i]);
        }
        EXPECT_EQ(parsed.value->at("value").get<double>(), -1.5);
        EXPECT_EQ(parsed.value->at("t").get<std::int64_t>(), static_cast<std::int64_t>(i));
    }
}

TEST(JsonlAnalyticsSink, UnwritableFileLogsOnceAndKeepsTheEvents) {
    TempDir dir;
    // A regular file stands where the sink expects a folder, so opening a file below it fails
    // whatever rights the test runs with.
    std::ofstream(dir.Path() / "blocker") << "a file where the data folder should be";
    JsonlAnalyticsSink sink(dir.Path() / "blocker", SteppingClock(0));
    sink.RecordDesignEvent("a", 1);
    {
        // The capture closes before the sink is destroyed, so a last write attempt by the sink's
        // destructor cannot add to the count of errors.
        LogCapture log;
        sink.Flush();
        sink.RecordDesignEvent("b", 2);
        sink.Flush();
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "analytics: cannot append to"));
    }
    EXPECT_GT(sink.PendingBytes(), 0u);
}

TEST(JsonlAnalyticsSink, SystemClockIsUnixMilliseconds) {
    const std::int64_t now = JsonlAnalyticsSink::SystemUnixMilliseconds();
    EXPECT_GT(now, 1600000000000);  // after September 2020
    EXPECT_LT(now, 4102444800000);  // before 2100
}

}  // namespace
}  // namespace platform
