// Moments of play that the views answer with a sound, a vibration or a small animation. Those that no other
// event tells (a piece dropped or refused, groups merged, a harvest, a purchase, a claim, an expansion
// opened, a popup shown or closed, a touch that cannot do anything yet) are raised here by the rules and
// widgets; the feedback component is the listener. Raise does nothing when the scene has no GameCues.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/events/Event.h"

#include <array>
#include <optional>
#include <string_view>

namespace Agrimo {

enum class Cue {
    Touch,
    PickUp,
    DropValid,
    DropInvalid,  // value: the PlaceFault
    Merge,
    Harvest,
    CoinArrived,
    StarArrived,
    Claim,
    LevelUp,
    Purchase,
    Upgrade,
    ExpansionUnlocked,
    Truck,
    PopupOpen,
    PopupClose,
    LockedCard,  // value: the level shown that unlocks the land
    UnfinishedRequest,
    Count
};

// Why a piece could not be put where it was let go.
enum class PlaceFault { None = 0, OffGrid = 1, Taken = 2, Locked = 3 };

class GameCues : public platform::Component, public platform::GlobalInstance<GameCues> {
public:
    // The names the feedback table uses, in enum order.
    static constexpr std::array<std::string_view, std::size_t(Cue::Count)> Names{
        "touch",      "pickUp",      "dropValid",         "dropInvalid", "merge",
        "harvest",    "coinArrived", "starArrived",       "claim",       "levelUp",
        "purchase",   "upgrade",     "expansionUnlocked", "truck",       "popupOpen",
        "popupClose", "lockedCard",  "unfinishedRequest"};
    static std::string_view Name(Cue cue) { return Names[std::size_t(cue)]; }
    static std::optional<Cue> FromName(std::string_view name);

    // The cue and its value (see the enum).
    platform::Event<Cue, int> Raised;

    static void Raise(Cue cue, int value = 0);

protected:
    void OnCreate() override { SetInstance(this); }
    void OnDestroy() override { ClearInstance(this); }
};

}  // namespace Agrimo
