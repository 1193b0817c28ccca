// The analytics counters' writer: fields in order, shortest round-trip numbers, read back exactly.
#include "platform/json/CounterJsonWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

// A counters record of the shape the game stores.
struct StratProgression {
    std::int32_t stratLvl = 0;
    std::int32_t totalTimesCompleted = 0;
};
// Flat in memory but nested in the JSON: longTimeTicks sits inside "lastDateConnection", the last
// two fields inside "playerDatas". Write and Read both spell out that nesting, so a changed key or
// field has to change in both.
struct TrackedDatas {
    float timePlayed = 0;
    float timeSessionPlayed = 0;
    std::int64_t longTimeTicks = 0;
    std::int32_t totalDailySession = 0;
    std::vector<StratProgression> li_StratProgression;
    std::int32_t nbrOfDeaths = 0;
    float lastTimeOfDeath = 0;
};

// The output follows the order of the calls, so moving a line here changes the text the tests
// compare with.
std::string Write(const TrackedDatas& d) {
    CounterJsonWriter w;
    w.Field("timePlayed", d.timePlayed)
        .Field("timeSessionPlayed", d.timeSessionPlayed)
        .Record("lastDateConnection",
                [&](CounterJsonWriter& r) { r.Field("longTimeTicks", d.longTimeTicks); })
        .Field("totalDailySession", d.totalDailySession)
        .List("li_StratProgression", d.li_StratProgression,
              [](CounterJsonWriter& r, const StratProgression& s) {
                  r.Field("stratLvl", s.stratLvl).Field("totalTimesCompleted", s.totalTimesCompleted);
              })
        .Record("playerDatas", [&](CounterJsonWriter& r) {
            r.Field("nbrOfDeaths", d.nbrOfDeaths).Field("lastTimeOfDeath", d.lastTimeOfDeath);
        });
    return w.ToString();
}

void Read(CounterJsonReader& r, TrackedDatas& d) {
    r.Read("timePlayed", d.timePlayed);
    r.Read("timeSessionPlayed", d.timeSessionPlayed);
    // The target of this nested record is a bare integer: the callback unwraps the one-key object
    // straight into the flat field.
    r.Read("lastDateConnection", d.longTimeTicks,
           [](JsonReader& sub, std::int64_t& ticks) { sub.Read("longTimeTicks", ticks); });
    r.Read("totalDailySession", d.totalDailySession);
    r.Read("li_StratProgression", d.li_StratProgression, [](JsonReader& sub, StratProgression& s) {
        sub.Read("stratLvl", s.stratLvl);
        sub.Read("totalTimesCompleted", s.totalTimesCompleted);
    });
    // Passes the whole struct as the target, because one JSON object fills two of its fields.
    r.Read("playerDatas", d, [](JsonReader& sub, TrackedDatas& outer) {
        sub.Read("nbrOfDeaths", outer.nbrOfDeaths);
        sub.Read("lastTimeOfDeath", outer.lastTimeOfDeath);
    });
}

TEST(CounterJsonWriter, WritesFieldsInOrderCompactly) {
    TrackedDatas d;
    d.timePlayed = 95.7f;
    d.longTimeTicks = 638500000000000000;
    d.totalDailySession = 2;
    d.li_StratProgression = {{1, 2}, {3, 4}};
    // 95.7f must come out as 95.7 and not as the longer digits of its value as a double, and a
    // whole float keeps its ".0".
    EXPECT_EQ(
        Write(d),
        R"({"timePlayed":95.7,"timeSessionPlayed":0.0,"lastDateConnection":{"longTimeTicks":638500000000000000},)"
        R"("totalDailySession":2,"li_StratProgression":[{"stratLvl":1,"totalTimesCompleted":2},)"
        R"({"stratLvl":3,"totalTimesCompleted":4}],"playerDatas":{"nbrOfDeaths":0,"lastTimeOfDeath":0.0}})");
    // Defaults are written out too: an empty list gives [] and its key is not dropped.
    EXPECT_EQ(
        Write(TrackedDatas{}),
        R"({"timePlayed":0.0,"timeSessionPlayed":0.0,"lastDateConnection":{"longTimeTicks":0},)"
        R"("totalDailySession":0,"li_StratProgression":[],"playerDatas":{"nbrOfDeaths":0,"lastTimeOfDeath":0.0}})");
}

TEST(CounterJsonWriter, ReadsBackWhatItWrote) {
    TrackedDatas d;
    d.timePlayed = 125.37f;
    d.timeSessionPlayed = 1e-7f;
    // 2^63 - 1 has no exact double; a detour through one would give 2^63, which no longer fits the
    // field.
    d.longTimeTicks = std::numeric_limits<std::int64_t>::max();
    d.totalDailySession = -3;
    d.li_StratProgression = {{7, 8}};
    d.nbrOfDeaths = 1;
    d.lastTimeOfDeath = 7.038531e-26f;
    ReadErrors errors;
    TrackedDatas back;
    ASSERT_TRUE(ReadJsonDocument(Write(d), back, Read, errors)) << errors.Summary();
    EXPECT_TRUE(errors.Empty()) << errors.Summary();
    // Compared with plain equality on purpose, as the text has to restore the very same float.
    EXPECT_EQ(back.timePlayed, d.timePlayed);
    EXPECT_EQ(back.timeSessionPlayed, d.timeSessionPlayed);
    EXPECT_EQ(back.longTimeTicks, d.longTimeTicks);
    EXPECT_EQ(back.totalDailySession, d.totalDailySession);
    ASSERT_EQ(back.li_StratProgression.size(), 1u);
    EXPECT_EQ(back.li_StratProgression[0].totalTimesCompleted, 8);
    EXPECT_EQ(back.nbrOfDeaths, 1);
    EXPECT_EQ(back.lastTimeOfDeath, d.lastTimeOfDeath);
}

TEST(CounterJsonWriter, OtherValueKinds) {
    CounterJsonWriter w;
    // Covers what needs special treatment: quotes, backslashes and control characters are escaped,
    // and the lone byte 0xff, which is not valid UTF-8, becomes U+FFFD (bytes EF BF BD). An int8
    // is written as a number and not as a character. NaN and infinity have no JSON form and become
    // null.
    w.Field("yes", true)
        .Field("no", false)
        .Field("text", "say \"hi\"\n\\ \x01")
        .Field("bad", std::string_view("\xff"))
        .Field("u64", std::numeric_limits<std::uint64_t>::max())
        .Field("i8", static_cast<std::int8_t>(-5))
        .Field("nan", std::nan(""))
        .Field("inf", -INFINITY)
        .List("ints", std::vector<int>{1, -2})
        .List("flags", std::vector<bool>{true, false})
        .List("names", std::vector<std::string>{"a", "b\"c"})
        .List("empty", std::vector<double>{})
        .Record("nested", [](CounterJsonWriter& r) { r.Record("deeper", [](CounterJsonWriter&) {}); });
    EXPECT_EQ(
        w.ToString(),
        "{\"yes\":true,\"no\":false,\"text\":\"say \\\"hi\\\"\\n\\\\ \\u0001\",\"bad\":\"\xEF\xBF\xBD\","
        "\"u64\":18446744073709551615,\"i8\":-5,\"nan\":null,\"inf\":null,\"ints\":[1,-2],"
        "\"flags\":[true,false],\"names\":[\"a\",\"b\\\"c\"],\"empty\":[],\"nested\":{\"deeper\":{}}}");
    // The expected text above is typed by hand, so the parser confirms that it is valid JSON.
    EXPECT_TRUE(ParseJson(w.ToString()));
}

TEST(CounterJsonWriter, FloatsInShortestForm) {
    // Each text is the shortest that identifies the float among floats, so a third needs only
    // eight digits. Whole values keep ".0" to stay recognisable as floating point. 1e10 is still
    // written in full while 1e17 has an exponent, and exponents have at least two digits, as in
    // 1e-07.
    const std::vector<std::pair<float, std::string>> table = {
        {0.1f, "0.1"},
        {3.0f, "3.0"},
        {-3.0f, "-3.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {1e-7f, "1e-07"},
        {95.7f, "95.7"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {1e10f, "10000000000.0"},
        {1e17f, "1e+17"},
        {FLT_MAX, "3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const auto& [value, text] : table) EXPECT_EQ(FormatFloat(value), text) << value;
    EXPECT_EQ(FormatFloat(NAN), "null");
    EXPECT_EQ(FormatFloat(INFINITY), "null");

    EXPECT_EQ(FormatDouble(0.1), "0.1");
    EXPECT_EQ(FormatDouble(3.0), "3.0");
    EXPECT_EQ(FormatDouble(1e-7), "1e-07");
    // The sum is not the double nearest to 0.3, so it takes 17 digits to tell the two apart.
    EXPECT_EQ(FormatDouble(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(FormatDouble(5e-324), "5e-324");
    EXPECT_EQ(FormatDouble(DBL_MAX), "1.7976931348623157e+308");
}

// Compares bits because == holds 0.0 and -0.0 equal, which would hide a lost sign.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class T>
T WriteAndReadBack(T value) {
    // Sends one value through a record with the single key "v". If reading fails, the result stays
    // at T{} and the error is reported here.
    CounterJsonWriter w;
    w.Field("v", value);
    T back{};
    ReadErrors errors;
    ReadJsonDocument(
        w.ToString(), back, [](JsonReader& r, T& v) { r.Read("v", v); }, errors);
    EXPECT_TRUE(errors.Empty()) << errors.Summary();
    return back;
}

TEST(CounterJsonWriter, FloatsReadBackExactly) {
    // Reading a float through a double rounds twice: text to double, then double to float. When
    // the first rounding lands on the midpoint between two floats, the second may pick the wrong
    // neighbour.
    std::vector<float> values = {
        0.1f, 3.0f, -0.0f, 1e-7f, 95.7f, FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
        16777217.0f, 123456789.0f,
        // The shortest text of these reads back, through a double, as the next float.
        7.038531e-26f, -7.038531e-26f};
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    while (values.size() < 20000) {
        // Random bits, unlike random numbers from a range, reach every exponent, tiny denormals
        // included. Patterns for NaN and infinity are dropped because they are written as null.
        const std::uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) ASSERT_TRUE(SameBits(WriteAndReadBack(f), f)) << FormatFloat(f);
}

TEST(CounterJsonWriter, DoublesReadBackExactly) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the literal itself is already
    // rounded before it is written.
    std::vector<double> values = {0.1, 1.0 / 3.0, -0.0, 5e-324, DBL_MAX, DBL_MIN, 9007199254740993.0, 1e23};
    std::mt19937_64 random(6789);
    while (values.size() < 20000) {
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) values.push_back(d);
    }
    for (double d : values) ASSERT_TRUE(SameBits(WriteAndReadBack(d), d)) << FormatDouble(d);
}

TEST(CounterJsonWriter, NotANumberReadsBackAsAnErrorAndTheDefault) {
    CounterJsonWriter w;
    w.Field("timePlayed", NAN);
    TrackedDatas back;
    // Differs from the struct's own default of 0, so the check below shows that the reader left
    // the field alone and did not reset it.
    back.timePlayed = 4.0f;
    ReadErrors errors;
    ReadJsonDocument(w.ToString(), back, Read, errors);
    // NaN was written as null, which a number field refuses. The record's other keys are absent,
    // and that is no error.
    ASSERT_NE(errors.Find("timePlayed"), nullptr);
    EXPECT_EQ(back.timePlayed, 4.0f);
}

}  // namespace
}  // namespace platform
