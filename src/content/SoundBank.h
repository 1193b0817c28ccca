// The game's sounds, written as recipes of tones, chirps and noise bursts and rendered by the audio service
// (no recorded audio): touches, drags and drops, merges, harvests, arrivals, claims, level-ups, purchases,
// upgrades, expansions, the truck, popups, and a quiet music loop. The feedback table names them.
#pragma once

#include "platform/audio/SoundRecipe.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {
class AudioService;
}

namespace Agrimo {

class SoundBank {
public:
    static constexpr const char* Music = "music";

    // Every sound with its name, music last.
    static const std::vector<std::pair<std::string, platform::SoundRecipe>>& Sounds();
    static bool Has(const std::string& name);
    // Defines every sound on the service (rendered there a slice per frame, or when first played).
    static void Install(platform::AudioService& audio);
};

}  // namespace Agrimo
