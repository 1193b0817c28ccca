// The length of a land kind's production cycle at an upgrade level: each level takes a tenth of the
// authored production time off, down to a floor. The groups run this cycle and the upgrade panel shows it.
#pragma once

#include <cstdint>

namespace Agrimo {

class ProductionCycle {
public:
    static constexpr float SpeedPercentageBonusPerLevel = 0.1f;
    static constexpr float MinSpeedProduction = 1.5f;

    // max(1.5, (1 - 0.1 x level) x productionTime) seconds, in single precision.
    static float Seconds(float productionTime, std::int32_t level);
};

}  // namespace Agrimo
