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

// Land kind, as the number saves write for it (its name is used as a map key). The named values are the
// shipped kinds; a kind added through the authored lands carries a number of its own, and its name and the rest
// of it come from the table of land kinds (core/LandKinds.h), never from a switch over this enumeration.
enum class Type : int { Honey = 0, Wheat = 1, Chicken = 2, Apple = 3, Tomato = 4, Fish = 5, Cow = 6, None = 7 };

// State of a grid object.
enum class State { Placed = 0, Selected = 1, Dragged = 2, Inventory = 3 };

// The kind's name in the table of land kinds; "None" for a number the table does not hold.
std::string_view TypeName(Type type);
std::optional<Type> TypeFromName(std::string_view name);
// A saved integer that names no kind of the table gives nothing.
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
