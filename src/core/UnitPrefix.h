// Short texts for amounts on the HUD, cards, buttons and popups: 1.2k, 15M, 0.1P.
#pragma once

#include <cstdint>
#include <string>

namespace Agrimo {

class UnitPrefix {
public:
    static std::string SetMetricPrefix(std::int64_t value);
};

}  // namespace Agrimo
