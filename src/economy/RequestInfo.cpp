#include "economy/RequestInfo.h"

#include <cmath>

namespace Agrimo {

std::int32_t RequestInfo::MoneyReward() const {
    float sum = 0.f;
    for (const Request& r : currenciesCost) {
        if (r.resourceData) sum += static_cast<float>(r.count) * static_cast<float>(r.resourceData->MoneyValue());
    }
    return static_cast<std::int32_t>(std::nearbyint(sum));
}

}  // namespace Agrimo
