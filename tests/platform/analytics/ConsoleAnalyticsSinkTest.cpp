/*
 * Checks that a sink passes each event to a callback as one JSON line and keeps the latest lines,
 * up to a limit, for reading back singly or as one JSON array.
 */
#include "platform/analytics/ConsoleAnalyticsSink.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace platform;

TEST(ConsoleAnalyticsSink, WritesEachEventAsAJsonLineAndKeepsOnlyTheLastOnes) {
    std::vector<std::string> written;
    ConsoleAnalyticsSink sink(2, [&](std::string_view line) { written.emplace_back(line); }, [] { return 1000; });
    sink.RecordDesignEvent("Level:1_Completed", 12.5);
    sink.RecordDesignEvent("quote \" and\nnew line", 1.0);
    sink.RecordDesignEvent("Farm:0_Completed", 3.0);

    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], R"({"t":1000,"name":"Level:1_Completed","value":12.5})");
    EXPECT_EQ(nlohmann::json::parse(written[1])["name"], "quote \" and\nnew line");
    ASSERT_EQ(sink.Recent().size(), 2u);
    // The limit is 2, so the third event pushed out the first and the oldest line kept is the
    // second one written.
    EXPECT_EQ(sink.Recent().front(), written[1]);
    const auto recent = nlohmann::json::parse(sink.RecentJson());
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[1]["name"], "Farm:0_Completed");
}
