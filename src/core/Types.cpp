/*
 * Converts land kinds to and from names and saved numbers through the LandKinds table, so a kind
 * without an enumerator converts too; game states are named by a switch.
 */
#include "core/Types.h"

#include "core/LandKinds.h"

#include <limits>

namespace Agrimo {

std::string_view TypeName(Type type) {
    const LandKind* kind = LandKinds::Find(type);
    return kind ? kind->name : std::string_view("None");
}

std::optional<Type> TypeFromName(std::string_view name) {
    const LandKind* kind = LandKinds::Find(name);
    return kind ? std::optional<Type>(kind->type) : std::nullopt;
}

std::optional<Type> TypeFromInt(long long value) {
    // Checked before the cast, which would wrap: 4294967297 would become 1 and pass for Wheat.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    const LandKind* kind = LandKinds::Find(static_cast<Type>(value));
    return kind ? std::optional<Type>(kind->type) : std::nullopt;
}

const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::None: return "None";
        case GameState::Gameplay: return "Gameplay";
        case GameState::Selection: return "Selection";
        case GameState::Truck: return "Truck";
    }
    return "?";
}

}  // namespace Agrimo
