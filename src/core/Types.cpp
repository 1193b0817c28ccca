#include "core/Types.h"

namespace Agrimo {

std::string_view TypeName(Type type) {
    switch (type) {
        case Type::Honey: return "Honey";
        case Type::Wheat: return "Wheat";
        case Type::Chicken: return "Chicken";
        case Type::Apple: return "Apple";
        case Type::Tomato: return "Tomato";
        case Type::Fish: return "Fish";
        case Type::Cow: return "Cow";
        case Type::None: return "None";
    }
    return "None";
}

std::optional<Type> TypeFromName(std::string_view name) {
    for (Type t : AllTypes) {
        if (TypeName(t) == name) return t;
    }
    return std::nullopt;
}

std::optional<Type> TypeFromInt(long long value) {
    if (value < 0 || value > static_cast<long long>(Type::None)) return std::nullopt;
    return static_cast<Type>(value);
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
