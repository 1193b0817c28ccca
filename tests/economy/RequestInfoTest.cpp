/*
 * Checks that a request's money reward is the sum of count times value over its resources, rounded
 * to single precision and held within the int range.
 */
#include "economy/RequestInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

using namespace Agrimo;

namespace {

ResourceDataRef Worth(std::int64_t money) {
    return std::make_shared<const ResourceData>(ResourceData::Authored{"R", money, 1, "", nullptr});
}

}  // namespace

// 3 x 16777217 = 50331651 exactly; floats in that range are 4 apart, so it is rounded to 50331652.
// Products beyond the int range stop at its upper or lower limit.
TEST(RequestInfo, RewardMultipliesEachTargetExactlyBeforeTheSinglePrecisionSum) {
    struct Case {
        std::int32_t count;
        std::int64_t value;
        std::int32_t reward;
    };
    // 2^24 + 1 is not a float: multiplied as floats, 3 of them would pay 50331648.
    const Case cases[] = {
        {3, 10, 30},
        {3, (std::int64_t{1} << 24) + 1, 50331652},
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::int32_t>::max()},
        {-4, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) {
        const RequestInfo info({{Worth(c.value), c.count}}, false);
        EXPECT_EQ(info.MoneyReward(), c.reward) << c.count << " x " << c.value;
    }
    // Two resources add up: 3 x 10 + 2 x 4 = 38.
    const RequestInfo two({{Worth(10), 3}, {Worth(4), 2}}, false);
    EXPECT_EQ(two.MoneyReward(), 38);
}
