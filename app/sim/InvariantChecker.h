// Checks that the game's state is sound: tiles and the pieces on them name each other, groups are connected
// sets of one kind, merge pieces join their own group's members, no farm's money is negative, the object
// pool's books agree with its objects, and no dead handle was dereferenced. The simulator calls it after
// every frame; the walks over the farm and the pool run only every few frames, the rest every frame.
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
    // fullEvery: the frames between two runs of the whole set (1: every frame); see CheckFrame.
    explicit InvariantChecker(platform::Engine& engine, int fullEvery = 1);

    // The first broken invariant, described in one line; nothing when all hold.
    std::optional<std::string> Check() const;
    // After each frame: the cheap checks (money, dead handles) every time, the whole set every fullEvery-th
    // call. A broken invariant that lasts is reported at most fullEvery - 1 frames after it broke, named
    // with the frame it was seen in.
    std::optional<std::string> CheckFrame();
    // The frames checked so far, counting from 1 (the frame a CheckFrame report names).
    long long FramesChecked() const { return frames_; }

    std::optional<std::string> CheckTiles() const;
    std::optional<std::string> CheckGroups() const;
    std::optional<std::string> CheckMoney() const;
    std::optional<std::string> CheckPool() const;
    std::optional<std::string> CheckHandles() const;

private:
    platform::Engine& engine_;
    std::uint64_t deadHandlesAtStart_;
    int fullEvery_;
    long long frames_ = 0;
};

}  // namespace Agrimo::Sim
