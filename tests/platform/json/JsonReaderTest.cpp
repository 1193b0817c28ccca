// Reading records: defaults first, present keys overwrite, unknown keys ignored, problems reported by path.
#include "platform/json/JsonReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// A cut-down save container, shaped like the game's.
enum class Kind { Honey = 0, Wheat = 1 };

// The nonzero default makes an untouched field distinguishable from one that was zeroed.
struct Farm {
    std::int64_t money = 50;
    std::vector<std::int32_t> tiles;
};
struct Settings {
    bool isVibrationsOn = true;
    bool isSoundsOn = true;
};
// Holds both kinds of map: enum keys have to be looked up by name, while string keys are taken as
// they stand.
struct Progression {
    std::int32_t currentFarmIndex = 0;
    std::vector<Farm> farmsData;
    std::map<Kind, std::int32_t> upgrades;
    std::map<std::string, Farm> farmsByName;
};
// The initial values are what a reader keeps when a key is missing or refused, so the tests below
// compare with them directly.
struct Container {
    std::string appVersion = "0.4";
    bool isFirstLaunch = true;
    float volume = 0.5f;
    double ratio = 0.25;
    std::uint32_t launches = 7;
    Settings settings;
    Progression progression;
};

// Matches the exact spelling only. An empty result makes ReadMap report "unknown map key" and
// leave that entry out.
std::optional<Kind> KindFromName(std::string_view name) {
    if (name == "Honey") return Kind::Honey;
    if (name == "Wheat") return Kind::Wheat;
    return std::nullopt;
}

// Serves the elements of farmsData as well as the values of farmsByName, so a field added here is
// read in both places.
void ReadFarm(JsonReader& r, Farm& farm) {
    r.Read("money", farm.money);
    r.Read("tiles", farm.tiles);
}
void ReadSettings(JsonReader& r, Settings& s) {
    r.Read("isVibrationsOn", s.isVibrationsOn);
    r.Read("isSoundsOn", s.isSoundsOn);
}
void ReadProgression(JsonReader& r, Progression& p) {
    r.Read("currentFarmIndex", p.currentFarmIndex);
    r.Read("farmsData", p.farmsData, ReadFarm);
    r.ReadMap("upgrades", p.upgrades, KindFromName);
    r.Read("farmsByName", p.farmsByName, ReadFarm);
}
void ReadContainer(JsonReader& r, Container& c) {
    r.Read("appVersion", c.appVersion);
    r.Read("isFirstLaunch", c.isFirstLaunch);
    r.Read("volume", c.volume);
    r.Read("ratio", c.ratio);
    r.Read("launches", c.launches);
    r.Read("settings", c.settings, ReadSettings);
    r.Read("progression", c.progression, [](JsonReader& sub, Progression& p) { ReadProgression(sub, p); });
}

// Drops the success flag; callers judge the outcome by the errors and by the container, which
// starts from its defaults.
Container ReadText(std::string_view text, ReadErrors& errors) {
    Container c;
    ReadJsonDocument(text, c, ReadContainer, errors);
    return c;
}

TEST(JsonReader, MissingKeysKeepTheDefaults) {
    ReadErrors errors;
    const Container c = ReadText("{}", errors);
    EXPECT_TRUE(errors.Empty()) << errors.Summary();
    EXPECT_EQ(c.appVersion, "0.4");
    EXPECT_TRUE(c.isFirstLaunch);
    EXPECT_EQ(c.volume, 0.5f);
    EXPECT_EQ(c.launches, 7u);
    EXPECT_TRUE(c.settings.isSoundsOn);
    EXPECT_TRUE(c.progression.farmsData.empty());
}

TEST(JsonReader, PresentKeysOverwriteAndUnknownKeysAreIgnored) {
    ReadErrors errors;
    // The numbers are picked for their ranges: 9000000000 needs 64 bits, 4000000000 is above the
    // int32 maximum but fits uint32, and the integer 2 has to be accepted by a double field.
    // Unknown keys appear at the top level, inside settings and inside a list element.
    const Container c = ReadText(R"({
        "appVersion": "0.3", "isFirstLaunch": false, "volume": 0.75, "ratio": 2, "launches": 4000000000,
        "unknown": {"deep": [1, 2, 3]},
        "settings": {"isSoundsOn": false, "isMusicOn": true},
        "progression": {
            "currentFarmIndex": 2,
            "farmsData": [{"money": 9000000000}, {}, {"money": -5, "tiles": [1, 2, 3], "extra": null}],
            "upgrades": {"Wheat": 3, "Honey": 1},
            "farmsByName": {"first": {"money": 1}}
        }
    })",
                                 errors);
    EXPECT_TRUE(errors.Empty()) << errors.Summary();
    EXPECT_EQ(c.appVersion, "0.3");
    EXPECT_FALSE(c.isFirstLaunch);
    EXPECT_EQ(c.volume, 0.75f);
    EXPECT_EQ(c.ratio, 2.0);
    EXPECT_EQ(c.launches, 4000000000u);
    EXPECT_TRUE(c.settings.isVibrationsOn);  // missing inside a present record: default
    EXPECT_FALSE(c.settings.isSoundsOn);
    EXPECT_EQ(c.progression.currentFarmIndex, 2);
    ASSERT_EQ(c.progression.farmsData.size(), 3u);
    EXPECT_EQ(c.progression.farmsData[0].money, 9000000000);
    EXPECT_EQ(c.progression.farmsData[1].money, 50);  // an empty record holds its defaults
    EXPECT_EQ(c.progression.farmsData[2].money, -5);
    EXPECT_EQ(c.progression.farmsData[2].tiles, (std::vector<std::int32_t>{1, 2, 3}));
    // The map is ordered by enum value, so the order of keys in the text has no effect.
    EXPECT_EQ(c.progression.upgrades, (std::map<Kind, std::int32_t>{{Kind::Honey, 1}, {Kind::Wheat, 3}}));
    ASSERT_EQ(c.progression.farmsByName.count("first"), 1u);
    EXPECT_EQ(c.progression.farmsByName.at("first").money, 1);
}

TEST(JsonReader, WrongTypesAreReportedWithTheirPathAndKeepTheDefault) {
    ReadErrors errors;
    // One document holds ten mistakes at different depths; reading has to go on after each of
    // them, or the later ones would be missing from the report.
    const Container c = ReadText(R"({
        "appVersion": 4, "isFirstLaunch": "no", "volume": "loud", "settings": [],
        "progression": {
            "currentFarmIndex": true,
            "farmsData": [{"money": 1}, {"money": 2}, {"money": "lots", "tiles": [1, "x", 3]}, 7],
            "upgrades": {"Wheat": "high", "Purple": 2, "Honey": 4}
        }
    })",
                                 errors);
    // Paths join object keys with dots and give list positions in brackets, counted from zero, so
    // farmsData[2].tiles[1] is the second tile of the third farm.
    const std::map<std::string, std::string> expected = {
        {"appVersion", "expected a string, found an integer"},
        {"isFirstLaunch", "expected a boolean, found a string"},
        {"volume", "expected a number (float), found a string"},
        {"settings", "expected an object, found an array"},
        {"progression.currentFarmIndex", "expected an integer (int32), found a boolean"},
        {"progression.farmsData[2].money", "expected an integer (int64), found a string"},
        {"progression.farmsData[2].tiles[1]", "expected an integer (int32), found a string"},
        {"progression.farmsData[3]", "expected an object, found an integer"},
        {"progression.upgrades.Wheat", "expected an integer (int32), found a string"},
        {"progression.upgrades.Purple", "unknown map key"},
    };
    std::map<std::string, std::string> reported;
    // Collecting by path makes the comparison independent of the order in which the errors were
    // reported.
    for (const ReadError& e : errors.All()) reported[e.path] = e.message;
    EXPECT_EQ(reported, expected) << errors.Summary();

    EXPECT_EQ(c.appVersion, "0.4");
    EXPECT_TRUE(c.isFirstLaunch);
    EXPECT_EQ(c.volume, 0.5f);
    EXPECT_TRUE(c.settings.isVibrationsOn);
    EXPECT_EQ(c.progression.currentFarmIndex, 0);
    ASSERT_EQ(c.progression.farmsData.size(), 4u);  // indices keep their meaning
    EXPECT_EQ(c.progression.farmsData[1].money, 2);
    // The refused money keeps its default while the tiles of the same farm are still read.
    EXPECT_EQ(c.progression.farmsData[2].money, 50);
    // A refused element stays in place as 0, so [1, "x", 3] becomes {1, 0, 3} and the 3 keeps its
    // index.
    EXPECT_EQ(c.progression.farmsData[2].tiles, (std::vector<std::int32_t>{1, 0, 3}));
    EXPECT_EQ(c.progression.farmsData[3].money, 50);
    // A known key with a bad value leaves an entry of 0, whereas the unknown "Purple" leaves no
    // entry at all.
    EXPECT_EQ(c.progression.upgrades, (std::map<Kind, std::int32_t>{{Kind::Honey, 4}, {Kind::Wheat, 0}}));
}

// One field of each kind, read from `json` (a JSON value as text): the error, or "" when it was read.
template <class T>
std::string ReadOne(const std::string& json, T& field) {
    ReadErrors errors;
    // Wraps the value as the only key of an object, so the number goes through the real parser and
    // arrives in the form the parser gives it.
    const Json object = Json::parse(R"({"f":)" + json + "}");
    JsonReader(object, errors).Read("f", field);
    if (errors.Empty()) return "";
    // A refused value must produce exactly one error; a second one would point to the same problem
    // twice.
    EXPECT_EQ(errors.Size(), 1u);
    EXPECT_EQ(errors.All()[0].path, "f");
    return errors.All()[0].message;
}

TEST(JsonReader, NumbersThatDoNotFitTheirFieldAreRefused) {
    // Each field starts from a marker value that no refused number may disturb; the check after
    // each group of refusals confirms it.
    std::int32_t i32 = 11;
    EXPECT_EQ(ReadOne("3e9", i32), "3000000000 does not fit int32");
    EXPECT_EQ(ReadOne("3000000000", i32), "3000000000 does not fit int32");
    // One below the smallest int32, as the accepted -2147483648 further down is the smallest
    // itself.
    EXPECT_EQ(ReadOne("-2147483649", i32), "-2147483649 does not fit int32");
    EXPECT_EQ(ReadOne("1.5", i32), "1.5 is not a whole number (int32 expected)");
    // This is 2^64 - 1; cut down to 32 bits it would quietly turn into -1.
    EXPECT_EQ(ReadOne("18446744073709551615", i32), "18446744073709551615 does not fit int32");
    EXPECT_EQ(ReadOne("null", i32), "expected an integer (int32), found null");
    EXPECT_EQ(i32, 11);
    EXPECT_EQ(ReadOne("-2147483648", i32), "");
    EXPECT_EQ(i32, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ReadOne("3.0", i32), "");  // a whole number written with a fraction
    EXPECT_EQ(i32, 3);
    EXPECT_EQ(ReadOne("-2147483648.0", i32), "");
    EXPECT_EQ(i32, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ReadOne("2147483648.0", i32), "2147483648 does not fit int32");

    std::int64_t i64 = 11;
    // 2^63, one above the largest int64.
    EXPECT_EQ(ReadOne("9223372036854775808", i64), "9223372036854775808 does not fit int64");
    // Arrives as a double. Converting an out-of-range double to an integer is undefined in C++, so
    // the range has to be settled before any cast.
    EXPECT_EQ(ReadOne("9.3e18", i64), "9.3e+18 does not fit int64");
    EXPECT_FALSE(ParseJson(R"({"f":1e400})"));  // beyond double: the parser refuses it
    EXPECT_EQ(i64, 11);
    EXPECT_EQ(ReadOne("-9223372036854775808", i64), "");
    EXPECT_EQ(i64, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ReadOne("9223372036854775807", i64), "");
    EXPECT_EQ(i64, std::numeric_limits<std::int64_t>::max());

    std::uint32_t u32 = 11;
    // A plain cast would turn -1 into 4294967295, which is a valid value for the field and would
    // go unnoticed.
    EXPECT_EQ(ReadOne("-1", u32), "-1 does not fit uint32");
    EXPECT_EQ(ReadOne("-1.0", u32), "-1 does not fit uint32");
    EXPECT_EQ(ReadOne("4294967296", u32), "4294967296 does not fit uint32");
    EXPECT_EQ(u32, 11u);
    EXPECT_EQ(ReadOne("4294967295", u32), "");
    EXPECT_EQ(u32, 4294967295u);

    std::uint64_t u64 = 11;
    EXPECT_EQ(ReadOne("-1", u64), "-1 does not fit uint64");
    EXPECT_EQ(ReadOne("18446744073709551615", u64), "");
    EXPECT_EQ(u64, std::numeric_limits<std::uint64_t>::max());

    float f = 1.0f;
    EXPECT_EQ(ReadOne("1e39", f), "1e+39 does not fit float");
    // Lies halfway between the largest float and 2^128, and the tie rounds up to infinity.
    // Anything closer to the largest float rounds down to it and is accepted, as 3.4028235e38 is
    // below with a minus sign.
    EXPECT_EQ(ReadOne("3.4028235677973366e38", f),
              "3.4028235677973366e+38 does not fit float");  // rounds to inf
    EXPECT_EQ(ReadOne("true", f), "expected a number (float), found a boolean");
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(ReadOne("3", f), "");
    EXPECT_EQ(f, 3.0f);
    EXPECT_EQ(ReadOne("3.4028234663852886e38", f), "");
    EXPECT_EQ(f, std::numeric_limits<float>::max());
    f = 0;
    EXPECT_EQ(ReadOne("-3.4028235e38", f), "");  // above FLT_MAX as a double, rounds to it as a float
    EXPECT_EQ(f, -std::numeric_limits<float>::max());

    double d = 1.0;
    EXPECT_EQ(ReadOne("\"1\"", d), "expected a number (double), found a string");
    // Below the int64 minimum, yet a double field takes it, rounded to the nearest double.
    EXPECT_EQ(ReadOne("-12345678901234567890", d), "");
    EXPECT_EQ(d, -12345678901234567890.0);
}

TEST(JsonReader, ARecordThatIsNotAnObjectKeepsItsDefaults) {
    ReadErrors errors;
    // An object with the key "0" is not taken for a list, however much it looks like one.
    const Container c = ReadText(R"({"settings": "on", "progression": {"farmsData": {"0": {}}}})", errors);
    EXPECT_NE(errors.Find("settings"), nullptr);
    ASSERT_NE(errors.Find("progression.farmsData"), nullptr);
    EXPECT_EQ(errors.Find("progression.farmsData")->message, "expected an array, found an object");
    EXPECT_TRUE(c.settings.isSoundsOn);
}

TEST(JsonReader, DamagedTextIsReportedAndNothingIsRead) {
    // Most of these do not parse: empty, cut off, followed by more text, or badly quoted. In the
    // raw string, \xff is a backslash and letters, an escape JSON does not have. The list [1, 2]
    // and the string "text" do parse, but their root is not an object.
    for (std::string_view text :
         {"", "   ", "{", R"({"appVersion": "0.3",)", R"({"appVersion": "0.3"} trailing)", "{'single': 1}",
          R"({"appVersion": "\xff"})", "[1, 2]", "\"text\"", "nul"}) {
        ReadErrors errors;
        Container c;
        c.appVersion = "kept";
        EXPECT_FALSE(ReadJsonDocument(text, c, ReadContainer, errors)) << text;
        ASSERT_EQ(errors.Size(), 1u) << text;
        // The failure concerns the whole document, so its path is empty.
        EXPECT_EQ(errors.All()[0].path, "");
        // Two of the texts hold a complete appVersion ahead of the damage. It must not reach the
        // container, so parsing has to finish before the first field is read.
        EXPECT_EQ(c.appVersion, "kept");
    }
}

TEST(JsonReader, ParseJsonNeverThrows) {
    EXPECT_TRUE(ParseJson(R"({"b": 1, "a": 2})"));
    EXPECT_EQ(ParseJson(R"({"b": 1, "a": 2})").value->dump(), R"({"b":1,"a":2})");  // key order kept
    const ParseResult damaged = ParseJson("{\"a\": [1, 2");
    EXPECT_FALSE(damaged);
    EXPECT_NE(damaged.error.find("parse error"), std::string::npos) << damaged.error;
    // The explicit length of 9 keeps the null byte and what follows it in the view; built from the
    // bare literal, the view would end after "a".
    EXPECT_FALSE(ParseJson(std::string_view("{\"a\"\0: 1}", 9)));

    // Deep nesting is parsed or refused, never a crash.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    const ParseResult deepResult = ParseJson(deep);
    // Either outcome passes, but a refusal has to come with a message.
    EXPECT_TRUE(deepResult || !deepResult.error.empty());
    // The same depth without closing brackets is incomplete, so here only a refusal is right.
    EXPECT_FALSE(ParseJson(std::string(20000, '[')));
}

TEST(JsonReader, DumpJsonReplacesInvalidUtf8InsteadOfThrowing) {
    // The doubled braces build an object with one key. The byte 0xff can never occur in UTF-8, so
    // writing it out needs the replacement character.
    const Json value = {{"name", std::string("bad \xff byte")}};
    EXPECT_EQ(DumpJson(value), "{\"name\":\"bad \xEF\xBF\xBD byte\"}");
}

}  // namespace
}  // namespace platform
