// The bot that starts the game and leaves it alone: the game idles, saves at the end, and the run shows what
// happens with nobody touching the screen.
#pragma once

#include "sim/SimBot.h"

namespace Agrimo::Sim {

class IdleBot final : public SimBot {
public:
    void Update(SimContext& context) override;
    bool Finished() const override { return true; }
};

}  // namespace Agrimo::Sim
