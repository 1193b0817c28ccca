/*
 * Finds a cue by its name's position in the table, and passes raised cues to the current instance.
 */
#include "core/GameCues.h"

namespace Agrimo {

std::optional<Cue> GameCues::FromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) return Cue(i);
    }
    return std::nullopt;
}

void GameCues::Raise(Cue cue, int value) {
    if (auto* cues = Instance()) cues->Raised.Raise(cue, value);
}

}  // namespace Agrimo
