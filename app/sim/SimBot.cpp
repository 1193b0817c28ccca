/*
 * Turns a bot name into a new bot owned by the caller; the seed reaches just the player and monkey
 * bots, and an unknown name gives a null pointer the caller must check.
 */
#include "sim/SimBot.h"

#include "sim/MonkeyBot.h"
#include "sim/PlayerBot.h"
#include "sim/TutorialBot.h"

namespace Agrimo::Sim {

namespace {
// Starts the game and leaves it alone.
class IdleBot final : public SimBot {
public:
    void Update(SimContext&) override {}
    // Finished from the first frame, as it queues no touches.
    bool Finished() const override { return true; }
};
}  // namespace

std::unique_ptr<SimBot> SimBot::Create(const std::string& name, std::uint64_t seed) {
    if (name == "none") return std::make_unique<IdleBot>();
    if (name == "tutorial") return std::make_unique<TutorialBot>();
    if (name == "player") return std::make_unique<PlayerBot>(seed);
    if (name == "monkey") return std::make_unique<MonkeyBot>(seed);
    return nullptr;
}

}  // namespace Agrimo::Sim
