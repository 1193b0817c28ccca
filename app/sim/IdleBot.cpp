/*
 * Leaves the context alone, so no touch is ever sent.
 */
#include "sim/IdleBot.h"

namespace Agrimo::Sim {

void IdleBot::Update(SimContext&) {}

}  // namespace Agrimo::Sim
