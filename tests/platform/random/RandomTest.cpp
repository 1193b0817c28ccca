/*
 * Checks that Random's integer range leaves out its upper bound, its float range keeps both, and
 * equal seeds repeat, with scripted values drawn ahead of the generator.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <set>

using platform::Random;

TEST(Random, IntRangeExcludesUpperBoundAndReachesEveryValue) {
    Random r(7);
    std::set<int> seen;
    // 2000 draws are ample to meet all five values from -2 to 2, and the fixed seed keeps the
    // result repeatable.
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Range(4, 4), 4) << "an empty range gives its lower bound";
    // Reversed bounds count as empty too.
    EXPECT_EQ(r.Range(5, 1), 5);
}

TEST(Random, FloatRangeStaysInsideInclusiveBounds) {
    Random r(11);
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 5000; ++i) {
        float v = r.Range(0.5f, 1.5f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LE(v, 1.5f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.51f);
    EXPECT_GT(hi, 1.49f);
    EXPECT_EQ(r.Range(2.f, 2.f), 2.f);
}

TEST(Random, SameSeedSameSequenceAndScriptedDrawsComeFirst) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);

    // Value takes 0.04 and Range takes 3, which empties the script; a and b then still agree on
    // their next draw.
    a.Script({0.04, 3});
    EXPECT_FLOAT_EQ(a.Value(), 0.04f);
    EXPECT_EQ(a.Range(0, 10), 3);
    EXPECT_EQ(a.ScriptedLeft(), 0u);
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000)) << "the generator is untouched by scripted draws";
}
