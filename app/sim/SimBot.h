// A simulated player. Each frame, before the engine ticks, the simulator asks the bot what to do; the bot
// reads the game (as a player reads the screen) and queues touches on the finger. It never calls game code
// that changes state.
#pragma once

#include "sim/SimScreen.h"
#include "sim/SimTouch.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class Engine;
}

namespace Agrimo::Sim {

struct SimContext {
    platform::Engine& engine;
    SimTouch& touch;
    SimScreen& screen;
    double now = 0.0;  // game seconds since the start of this run
};

class SimBot {
public:
    virtual ~SimBot() = default;
    // Called once per frame before the frame runs.
    virtual void Update(SimContext& context) = 0;
    // The bot has nothing more to do (the simulator keeps the game running to the end of the run).
    virtual bool Finished() const { return false; }

    // "none", "tutorial", "player" or "monkey"; nullptr for another name ("none" gives an idle bot).
    static std::unique_ptr<SimBot> Create(const std::string& name, std::uint64_t seed);
};

}  // namespace Agrimo::Sim
