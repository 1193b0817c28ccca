/*
 * Turns game events into calls of Answer, which looks the cue up in the authored table and starts
 * its sound, vibration and hint. Cues raised through GameCues go straight in, while state and
 * money events pass through handlers that compare with the last value seen and answer only on an
 * entry or a gain. The money subscription belongs to one farm at a time and moves over when
 * another farm begins.
 */
#include "ui/GameFeedback.h"

#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "economy/ExperienceManager.h"
#include "economy/UpgradeManager.h"
#include "input/InputManager.h"
#include "ui/UIHint.h"

#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/haptics/HapticsService.h"

namespace Agrimo {

void GameFeedback::OnCreate() {
    // Subscribed before the game manager is looked up, so raised cues are answered even when there
    // is none.
    if (auto* cues = GameCues::Instance())
        cues->Raised.Subscribe(*this, [this](Cue cue, int value) { Answer(cue, value); });
    auto* game = GameManager::Instance();
    if (!game) return;
    game->StateChanged.Subscribe(*this, [this](GameState s) { HandleState(s); });
    game->FarmBegin.Subscribe(*this, [this](Farm& farm) { HandleFarmBegin(farm); });
    if (auto* experience = game->GetExperienceManager()) {
        experience->OnLevelUp.Subscribe(*this, [this](std::int32_t) { Answer(Cue::LevelUp); });
    }
    if (auto* upgrades = game->GetUpgradeManager()) {
        upgrades->OnUpgrade.Subscribe(*this, [this](Type, std::int32_t) { Answer(Cue::Upgrade); });
    }
}

void GameFeedback::OnStart() {
    // The mute setting goes in first, so it already holds when the music is asked for.
    FollowSettings();
    if (!a_.music.empty()) GetEngine().GetService<platform::AudioService>().PlayMusic(a_.music, a_.musicGain);
}

void GameFeedback::OnDestroy() {
    if (Farm* farm = farm_.Get()) farm->MoneyChanged.Unsubscribe(moneySub_);
}

void GameFeedback::OnUpdate() {
    FollowSettings();
}

void GameFeedback::FollowSettings() {
    auto& engine = GetEngine();
    const auto& settings = Corvel::SaveManager::saveContainer.settings;
    engine.GetService<platform::AudioService>().SetMuted(!settings.isSoundsOn);
    auto& haptics = engine.GetService<platform::HapticsService>();
    haptics.SetEnabled(settings.isVibrationsOn);
    // A finger sliding (camera pan, bar scroll) but not carrying a piece: no pulses meanwhile.
    bool sliding = false;
    const auto* input = InputManager::Instance();
    if (input) {
        for (const auto& t : input->Fingers().Touches()) sliding = sliding || t.phase == platform::TouchPhase::Moved;
    }
    // Carrying a piece also moves a finger, so dragging cancels the scrolling flag and pulses stay
    // on.
    haptics.SetScrolling(sliding && !(input && input->IsDraggingObject()));
}

void GameFeedback::Answer(Cue cue, int value) {
    const Response& r = a_.responses[std::size_t(cue)];
    auto& engine = GetEngine();
    if (!r.sound.empty()) {
        engine.GetService<platform::AudioService>().Play(r.sound, {r.gain, 1.f, r.streak});
    }
    if (r.vibrateMs > 0)
        engine.GetService<platform::HapticsService>().Vibrate(std::string(GameCues::Name(cue)), r.vibrateMs);
    ShowHint(cue, value);
}

// The meaning of value depends on the cue: the level to show for LockedCard, a PlaceFault for
// DropInvalid.
void GameFeedback::ShowHint(Cue cue, int value) {
    UIHint* hint = a_.hint.Get();
    if (!hint) return;
    if (cue == Cue::LockedCard) {
        hint->Show(std::string(LockedCardHint), value);
    } else if (cue == Cue::DropInvalid) {
        switch (PlaceFault(value)) {
            case PlaceFault::Taken:
                hint->Show(std::string(TakenHint));
                break;
            case PlaceFault::Locked:
                hint->Show(std::string(LockedLandHint));
                break;
            case PlaceFault::None:
            case PlaceFault::OffGrid:
                hint->Show(std::string(OffGridHint));
                break;
        }
    }
}

void GameFeedback::HandleState(GameState state) {
    // Only entering a state answers: Selection reported twice in a row gives one PickUp.
    const GameState before = lastState_;
    lastState_ = state;
    if (state == GameState::Selection && before != GameState::Selection) Answer(Cue::PickUp);
    if (state == GameState::Truck && before != GameState::Truck) Answer(Cue::Truck);
}

void GameFeedback::HandleFarmBegin(Farm& farm) {
    // Must come before farm_ and moneySub_ are overwritten, since the id belongs to the old farm.
    if (Farm* old = farm_.Get()) old->MoneyChanged.Unsubscribe(moneySub_);
    farm_ = platform::Handle<Farm>(&farm);
    // Starting from the farm's present balance keeps that balance from counting as money arriving.
    money_ = farm.Money();
    moneySub_ = farm.MoneyChanged.Subscribe(*this, [this] { HandleMoney(); });
}

void GameFeedback::HandleMoney() {
    const Farm* farm = farm_.Get();
    if (!farm) return;
    const std::int64_t now = farm->Money();
    // Spending has its own cues (purchase, upgrade); only money arriving answers here.
    if (now > money_) Answer(Cue::CoinArrived);
    // Stored after spending too: 100 to 60 is silent, then 60 to 70 answers.
    money_ = now;
}

}  // namespace Agrimo
