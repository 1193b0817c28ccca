// The table of land kinds: the number a save writes for each kind, its name (the keys of the upgrade record,
// the sprite tags, the text keys) and its step on the upgrade cost curve. It starts with the shipped kinds,
// whose numbers saves have always carried; the game scene installs the kinds of its authored lands before
// anything reads a save. Names are kept for the whole run, so a name once handed out stays valid.
#pragma once

#include "core/Types.h"

#include <string_view>
#include <vector>

namespace Agrimo {

struct LandKind {
    Type type = Type::None;
    std::string_view name;
    // Each step adds 0.2 to the growth of the upgrade cost's exponent per level.
    float upgradeCostStep = 0.f;
};

class LandKinds {
public:
    // The seven shipped kinds and None, numbered as saves number them, each on the step of its number.
    static std::vector<LandKind> Shipped();
    // Replaces the table with these kinds; None is added when missing. Names are copied.
    static void Install(const std::vector<LandKind>& kinds);
    // Every kind of the table in number order, None included.
    static const std::vector<LandKind>& All();
    static const LandKind* Find(Type type);
    static const LandKind* Find(std::string_view name);
};

}  // namespace Agrimo
