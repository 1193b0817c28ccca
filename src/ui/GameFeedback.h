// Answers the moments of play with a sound and a vibration as the feedback table says, and shows the hint
// of a touch that could not do anything (a locked card, a refused drop). It listens to the game's own
// events (state changes, money arriving, level-ups, upgrades) and to GameCues for the rest, follows the
// player's sound and vibration settings every frame, and starts the music loop.
#pragma once

#include "core/GameCues.h"
#include "core/Types.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Agrimo {

class Farm;
class UIHint;

class GameFeedback : public platform::Component {
public:
    // What one cue does; an empty sound plays nothing, 0 ms does not vibrate.
    struct Response {
        std::string sound;
        float gain = 1.f;
        bool streak = false;  // repeats close together rise in pitch (items arriving)
        int vibrateMs = 0;
    };
    // The hints' keys in the text tables; "{0}" of the locked card's takes the level shown.
    static constexpr std::string_view LockedCardHint = "hint.unlocksAtLevel";
    static constexpr std::string_view OffGridHint = "hint.placeOffGrid";
    static constexpr std::string_view TakenHint = "hint.placeTaken";
    static constexpr std::string_view LockedLandHint = "hint.placeLocked";
    static constexpr std::array<std::string_view, 4> HintKeys{LockedCardHint, OffGridHint, TakenHint,
                                                              LockedLandHint};
    struct Authored {
        std::array<Response, std::size_t(Cue::Count)> responses;
        std::string music;
        float musicGain = 0.f;
        platform::Handle<UIHint> hint;
    };

    GameFeedback() = default;
    explicit GameFeedback(Authored authored) : a_(std::move(authored)) {}

    // Plays the cue's sound and vibration and shows its hint, if any.
    void Answer(Cue cue, int value = 0);
    const Authored& Parts() const { return a_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void HandleState(GameState state);
    void HandleFarmBegin(Farm& farm);
    void HandleMoney();
    void ShowHint(Cue cue, int value);
    void FollowSettings();

    Authored a_;
    GameState lastState_ = GameState::None;
    platform::Handle<Farm> farm_;
    std::int64_t money_ = 0;
    platform::SubscriptionId moneySub_ = 0;
};

}  // namespace Agrimo
