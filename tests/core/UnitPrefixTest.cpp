/*
 * Checks a table of integers against the exact short text that UnitPrefix::SetMetricPrefix gives
 * for each, from zero and negatives to both ends of the 64-bit range.
 */
#include "core/UnitPrefix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using Agrimo::UnitPrefix;

TEST(UnitPrefix, FormatsTheWorkedExamplesAndRowBoundaries) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // Neighbouring rows pin where rounding and suffix change: 99999 reads 100k and 999999 still
    // reads 1000k, while 1000000 starts M; negative values come out as plain digits.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1k"},
        {1234, "1.2k"},
        {15500, "15.5k"},
        {99999, "100k"},  // rounded inside its row, not promoted to the next
        {100000, "100k"},
        {123456, "123k"},
        {999999, "1000k"},
        {1000000, "1M"},
        {2500000, "2.5M"},
        {9990000, "10M"},
        {12345678, "12M"},
        {999999999, "1000M"},
        {25000000000, "25G"},
        {100000000000, "100G"},
        {5000000000000, "5000G"},
        {10000000000000, "10T"},
        {100000000000000, "0.1P"},
        {2000000000000000, "2P"},
        {10000000000000000, "10P"},
        {1500000000000000000, "1.5E"},
        {INT64_MAX, "9.2E"},
        {-5, "-5"},
        {INT64_MIN, "-9223372036854775808"},
    };
    for (const Case& c : cases) EXPECT_EQ(UnitPrefix::SetMetricPrefix(c.value), c.text) << c.value;
}
