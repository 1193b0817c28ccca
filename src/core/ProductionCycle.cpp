/*
 * Shortens a production time by level: 10 seconds become 7 at level 3 and the 1.5 floor at level
 * 9.
 */
#include "core/ProductionCycle.h"

#include <algorithm>

namespace Agrimo {

float ProductionCycle::Seconds(float productionTime, std::int32_t level) {
    return std::max(MinSpeedProduction,
                    (1.f - static_cast<float>(level) * SpeedPercentageBonusPerLevel) * productionTime);
}

}  // namespace Agrimo
