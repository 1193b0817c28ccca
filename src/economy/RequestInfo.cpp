#include "economy/RequestInfo.h"

#include "core/SaturatingMath.h"

#include <cmath>

namespace Agrimo {

std::int32_t RequestInfo::MoneyReward() const {
    float sum = 0.f;
    for (const Request& r : currenciesCost) {
        // Each target's product is exact in integers; only the sum is single precision.
        if (r.resourceData) {
            sum += static_cast<float>(SaturatingMul(std::int64_t{r.count}, r.resourceData->MoneyValue()));
        }
    }
    return SaturatingRound<std::int32_t>(sum);
}

}  // namespace Agrimo
