// Checks after every frame that the game's state is sound: tiles and the pieces on them name each other,
// groups are connected sets of one kind, merge pieces join their own group's members, no farm's money is
// negative, the object pool's books agree with its objects, and no dead handle was dereferenced.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class Engine;
}

namespace Agrimo::Sim {

class InvariantChecker {
public:
    explicit InvariantChecker(platform::Engine& engine);

    // The first broken invariant, described in one line; nothing when all hold.
    std::optional<std::string> Check() const;

    std::optional<std::string> CheckTiles() const;
    std::optional<std::string> CheckGroups() const;
    std::optional<std::string> CheckMoney() const;
    std::optional<std::string> CheckPool() const;
    std::optional<std::string> CheckHandles() const;

private:
    platform::Engine& engine_;
    std::uint64_t deadHandlesAtStart_;
};

}  // namespace Agrimo::Sim
