// Enumerations shared across the game: the game state, the land kinds and the grid object states. Their
// integer values are written into saves, so they never change.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Agrimo {

enum class GameState { None = 0, Gameplay = 1, Selection = 2, Truck = 3 };

// Land kind. Written as its integer value, except as a map key, where its name is used.
enum class Type { Honey = 0, Wheat = 1, Chicken = 2, Apple = 3, Tomato = 4, Fish = 5, Cow = 6, None = 7 };

// State of a grid object.
enum class State { Placed = 0, Selected = 1, Dragged = 2, Inventory = 3 };

inline constexpr std::array<Type, 8> AllTypes{Type::Honey, Type::Wheat,  Type::Chicken, Type::Apple,
                                              Type::Tomato, Type::Fish, Type::Cow,    Type::None};
// The seven real land kinds, without None.
inline constexpr std::array<Type, 7> LandTypes{Type::Honey, Type::Wheat, Type::Chicken, Type::Apple,
                                               Type::Tomato, Type::Fish, Type::Cow};

std::string_view TypeName(Type type);
std::optional<Type> TypeFromName(std::string_view name);
// A saved integer outside the enumeration gives nothing.
std::optional<Type> TypeFromInt(long long value);

const char* GameStateName(GameState state);

// Raised by state handlers given a value outside their enumeration (a programming error, never reachable
// from saved data or input).
class ArgumentOutOfRange : public std::out_of_range {
public:
    explicit ArgumentOutOfRange(const std::string& parameter)
        : std::out_of_range("argument out of range: " + parameter), parameter_(parameter) {}
    const std::string& Parameter() const { return parameter_; }

private:
    std::string parameter_;
};

}  // namespace Agrimo
