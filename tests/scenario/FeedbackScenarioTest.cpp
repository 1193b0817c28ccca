// What the player hears, feels and sees when touching the game, through recording audio and vibration
// devices: a locked card, an unfinished request card and a refused drop each answer; muting and switching
// vibration off silence everything; a burst of arrivals plays a rising run within the voice limit.
#include "GameSession.h"

#include "core/GameCues.h"
#include "core/Localization.h"
#include "ui/LayoutItemAnimation.h"
#include "ui/UIHint.h"
#include "ui/UIRequest.h"
#include "ui/UIRequestItem.h"
#include "ui/UIRequests.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/haptics/HapticsService.h"
#include "platform/haptics/RecordingVibrationDevice.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>

using namespace Agrimo;

namespace {

// Fixture that swaps the engine's sound and vibration outputs for recorders. The device objects
// move into the services, while the shared logs stay here, so a test can read what was played at
// any time after StartListening.
struct Feedback : scenario::GameSession {
    std::shared_ptr<const platform::RecordingAudioDevice::Log> sounds;
    std::shared_ptr<const platform::RecordingVibrationDevice::Log> pulses;

    // StartWith builds a new engine with its own services, so the recorders go in afterwards, and
    // whatever the start itself plays is not in the logs. Calling StartWith or Start again later
    // would leave these logs tied to the previous engine's devices.
    void StartListening(const Corvel::SaveContainer& save) {
        StartWith(save);
        auto speaker = std::make_unique<platform::RecordingAudioDevice>();
        // Taken before the move below, which leaves speaker null.
        sounds = speaker->Recorded();
        engine->GetService<platform::AudioService>().SetDevice(std::move(speaker));
        auto buzzer = std::make_unique<platform::RecordingVibrationDevice>();
        pulses = buzzer->Recorded();
        engine->GetService<platform::HapticsService>().SetDevice(std::move(buzzer));
        Frames(1);
    }
    // Counts over the whole recording since StartListening, not since the last call. A test that
    // repeats an action has to compare with a count taken before it.
    int Played(const std::string& name) const {
        const auto names = sounds->Names();
        return int(std::count(names.begin(), names.end(), name));
    }
    int Pulsed(const std::string& name) const {
        return int(std::count_if(pulses->pulses.begin(), pulses->pulses.end(),
                                 [&](const auto& p) { return p.name == name; }));
    }
    UIHint& Hint() { return *engine->FindComponent<UIHint>(true); }
    // The first locked card: on screen, next to the open one.
    InventoryButton* FirstLockedCard() {
        for (const auto& b : Hud().UIInventory()->buttons) {
            // Buttons without land data are passed over, and a land card that takes no interaction
            // counts as locked. The result is null when there is none, so callers assert on it
            // first.
            if (b.Get() && b.Get()->LandData() && !b.Get()->IsInteractable()) return b.Get();
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(Feedback, LockedCardShakesSaysItsLevelAndAnswersWithSoundAndVibration) {
    StartListening(TutorialDone());
    InventoryButton* locked = FirstLockedCard();
    ASSERT_NE(locked, nullptr) << "a fresh game has locked lands";
    auto* lock = locked->lockGo.Get();
    ASSERT_NE(lock, nullptr);
    auto& lockRect = platform::RectTransform::Of(*lock);
    // Copied before the tap, because both the shake and its return are measured against it.
    const glm::vec2 rest = lockRect.AnchoredPosition();
    // Levels are counted from zero in the code and from one on screen: a land that unlocks at
    // level 1 is announced as "level 2".
    const int level = Experience().GetLevelToUnlockLand(*locked->LandData()) + 1;

    Tap(ScreenOf(*locked));
    // Tap already runs two frames after the release, so the lock is looked at four frames, about
    // 0.13 seconds, after the finger lifts, while it is still away from its rest position.
    Frames(2);
    EXPECT_NE(lockRect.AnchoredPosition().x, rest.x) << "the lock shakes";
    ASSERT_TRUE(Hint().IsShown());
    EXPECT_EQ(Hint().Text(), "Unlocks at level " + std::to_string(level));
    EXPECT_EQ(Played("locked"), 1);
    EXPECT_EQ(Pulsed("lockedCard"), 1);

    Seconds(2.5);
    EXPECT_EQ(lockRect.AnchoredPosition(), rest) << "the shake ends where it began";
    EXPECT_FALSE(Hint().IsShown());
}

TEST_F(Feedback, ShownHintIsWrittenAgainInTheLanguageSwitchedTo) {
    StartListening(TutorialDone());
    InventoryButton* locked = FirstLockedCard();
    ASSERT_NE(locked, nullptr);
    const std::string level = std::to_string(Experience().GetLevelToUnlockLand(*locked->LandData()) + 1);
    Tap(ScreenOf(*locked));
    Frames(2);
    ASSERT_TRUE(Hint().IsShown());
    // The same label is kept across the language switch, so the test shows that the text on screen
    // is rewritten, not just what the hint would say next time.
    const auto* label = Hint().GetSceneObject().GetComponentInChildren<platform::TextLabel>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "Unlocks at level " + level);

    Localization::Instance()->SetLanguage("zh");
    // No frame runs between the switch and these checks: the hint has to be rewritten within
    // SetLanguage itself.
    EXPECT_TRUE(Hint().IsShown());
    EXPECT_EQ(label->Text(), "达到" + level + "级解锁");
    EXPECT_EQ(Hint().Text(), label->Text());
}

TEST_F(Feedback, UnfinishedRequestCardNudgesAndPulsesOnlyItsMissingLines) {
    StartListening(TutorialDone());
    // The card with the most lines; with two or more, one of them is covered by the stock.
    UIRequest* card = nullptr;
    for (int i = 0; i < 4; ++i) {
        UIRequest* c = Hud().UIRequests()->CardAt(i);
        if (c && (!card || c->Items().size() > card->Items().size())) card = c;
    }
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(card->CanCompleteRequest());
    // A card with a single line is left alone, since covering that line would finish the request
    // and the tap would no longer meet an unfinished card.
    if (card->Items().size() > 1) {
        UIRequestItem* covered = card->Items().front().Get();
        // Adding the full target covers the line whatever the stock held before: with a target of
        // 3, even an empty stock reaches 3.
        Stock().AddResource(*covered->Resource(), static_cast<std::int32_t>(covered->Target()));
        Frames(1);
        ASSERT_TRUE(covered->TargetAchieved());
        ASSERT_FALSE(card->CanCompleteRequest());
    }

    Tap(ScreenOf(*card->Parts().animator.Get()));
    EXPECT_EQ(Played("nudge"), 1);
    EXPECT_EQ(Pulsed("unfinishedRequest"), 1);
    EXPECT_EQ(Played("claim"), 0);
    // Read straight after Tap, whose last frames catch the pulse in motion. A longer wait here
    // would find the lines back at scale 1.
    for (const auto& line : card->Items()) {
        const float scale = line.Get()->GetTransform().LocalScale().x;
        if (line.Get()->TargetAchieved()) {
            EXPECT_FLOAT_EQ(scale, 1.f) << "a covered line stays still";
        } else {
            EXPECT_NE(scale, 1.f) << "a missing line pulses";
        }
    }
    Seconds(1.0);
    for (const auto& line : card->Items()) EXPECT_FLOAT_EQ(line.Get()->GetTransform().LocalScale().x, 1.f);
}

TEST_F(Feedback, PieceThatCannotGoSaysWhyAndGoesBack) {
    Corvel::SaveContainer save = TutorialDone();
    StartListening(save);
    // The land the first level unlocks, so its card can be dragged from the start.
    const std::string land = scenario::Content().levels.front().unlocks;
    struct Case {
        int x, y;
        std::string hint;
    };
    // (2, 0) is a rock, (3, 7) lies in the locked northern expansion; (4, 4) is taken by the first piece.
    Diorama* first = DragFromBar(land, 4, 4);
    ASSERT_NE(first, nullptr);
    TapValidate(*first);
    ASSERT_EQ(PieceOn(4, 4), first);
    for (const Case& c : {Case{2, 0, "That land is still locked"}, Case{3, 7, "That land is still locked"},
                          Case{4, 4, "That spot is taken"}}) {
        // The recording grows from case to case, so each refusal is measured as one more than
        // before: 0 to 1, 1 to 2, then 2 to 3, which is also the total of pulses expected after
        // the loop.
        const int refusedBefore = Played("dropInvalid");
        Diorama* piece = DragFromBar(land, c.x, c.y);
        ASSERT_NE(piece, nullptr);
        TapValidate(*piece);
        EXPECT_EQ(Played("dropInvalid"), refusedBefore + 1) << c.x << "," << c.y;
        ASSERT_TRUE(Hint().IsShown());
        EXPECT_EQ(Hint().Text(), c.hint) << c.x << "," << c.y;
        EXPECT_EQ(PieceOn(4, 4), first) << "the piece there stays";
        // On (4, 4) the tile holds the first piece, which the check above already covers. The
        // other two tiles must not hold the refused piece.
        if (c.x != 4) {
            EXPECT_NE(PieceOn(c.x, c.y), piece) << "the refused piece went back";
        }
        EXPECT_EQ(Game().CurrentState(), GameState::Gameplay);
    }
    EXPECT_EQ(Pulsed("dropInvalid"), 3);
    EXPECT_EQ(Played("dropValid"), 1);
}

TEST_F(Feedback, SoundsAndVibrationsOffPlayAndPulseNothingUntilSwitchedOn) {
    Corvel::SaveContainer save = TutorialDone();
    // Set in the save before the game starts, so no touch of the test happens with sound or
    // vibration on.
    save.settings.isSoundsOn = false;
    save.settings.isVibrationsOn = false;
    StartListening(save);
    const std::string land = scenario::Content().levels.front().unlocks;
    Diorama* piece = DragFromBar(land, 4, 4);
    ASSERT_NE(piece, nullptr);
    TapValidate(*piece);
    ASSERT_EQ(PieceOn(4, 4), piece);
    Seconds(piece->LandData()->ProductionTime() + 0.5);
    Tap(ScreenOfTile(4, 4));
    Seconds(2.0);
    // A harvest can yield the normal or the rare resource, so both are added up. This proves that
    // something did happen, without which the empty logs below would mean nothing.
    EXPECT_GT(Stock().GetResourceCountById(piece->LandData()->ResourceData()->ID()) +
                  Stock().GetResourceCountById(piece->LandData()->RareResourceData()->ID()),
              0)
        << "the harvest arrived";
    EXPECT_TRUE(sounds->played.empty());
    EXPECT_TRUE(pulses->pulses.empty());

    // The settings take effect at once: the music starts, and sounds play again.
    Corvel::SaveManager::saveContainer.settings.isSoundsOn = true;
    Seconds(0.5);
    EXPECT_EQ(Played("music"), 1);
    EXPECT_TRUE(sounds->played.back().params.loop);
}

TEST_F(Feedback, BurstOfArrivalsPlaysARisingRunWithinTheVoiceLimit) {
    StartListening(TutorialDone());
    auto& audio = engine->GetService<platform::AudioService>();
    const int before = Played("coin");
    // Thirty coins landing on the counter within half a second.
    for (int i = 0; i < 30; ++i) {
        CurrentFarm().AddMoney(1);
        // A frame after every second coin: 30 coins take 15 frames of 1/30 second, half a second
        // in all, with two coins landing in each frame.
        if (i % 2 == 1) Frames(1);
        EXPECT_LE(audio.ActiveVoices(), audio.GetLimits().maxVoices);
    }
    Seconds(1.0);
    std::vector<float> pitches;
    for (const auto& p : sounds->played) {
        if (p.name == "coin") pitches.push_back(p.params.pitch);
    }
    const int coins = Played("coin") - before;
    EXPECT_GE(coins, 4);
    EXPECT_LT(coins, 30) << "not thirty clicks";
    EXPECT_LE(audio.PeakVoices(), audio.GetLimits().maxVoices);
    // Sorted still allows equal neighbours, so a flat run such as 1, 1, 1 would pass here. The
    // next check asks for a last pitch above the first.
    EXPECT_TRUE(std::is_sorted(pitches.begin(), pitches.end()));
    EXPECT_GT(pitches.back(), pitches.front());
}

TEST_F(Feedback, MergeAnswersANewNeighbourButNotAPieceGoingBackToItsGroup) {
    Corvel::SaveContainer save = TutorialDone();
    // Resizing leaves exactly one farm entry, even if the list was empty, so index 0 can be
    // written. The money pays for the two lands pulled from the bar.
    save.progression.farmsData.resize(1);
    save.progression.farmsData[0].money = 1000;
    StartListening(save);
    const std::string land = scenario::Content().levels.front().unlocks;
    Diorama* first = DragFromBar(land, 4, 4);
    ASSERT_NE(first, nullptr);
    TapValidate(*first);
    EXPECT_EQ(Played("merge"), 0) << "alone, nothing merges";
    Diorama* second = DragFromBar(land, 5, 4);
    ASSERT_NE(second, nullptr);
    TapValidate(*second);
    ASSERT_EQ(PieceOn(5, 4), second);
    ASSERT_EQ(first->Group(), second->Group());
    EXPECT_EQ(Played("merge"), 1);
    EXPECT_EQ(Pulsed("merge"), 1);

    // Lifted, let go beside the farm and sent back: it joins its old group again without a merge sound.
    Lift(5, 4);
    ASSERT_EQ(Game().CurrentState(), GameState::Selection);
    // The piece is already selected after Lift, so this second press takes hold of it for the
    // drag.
    input->Press(0, ScreenOfTile(5, 4));
    Frames(2);

    for (int f = 1; f <= 8; ++f) {
        // Four tile widths to the side of column 0, off the grid. The point is worked out again in
        // each step, so it follows the camera should the view move during the drag.
        const glm::vec2 beside = ScreenOf(CenterOf(0, 4) + glm::vec3(-4.f * Grid().tileSize, 0.f, 0.f));
        // Eight equal steps from the tile: f = 1 covers an eighth of the way, f = 4 half, and f =
        // 8 ends on the spot beside the farm.
        input->MoveTo(0, ScreenOfTile(5, 4) + (beside - ScreenOfTile(5, 4)) * (float(f) / 8.f));
        Frames(1);
    }
    input->Release(0);
    Seconds(0.4);
    // Confirming off the grid is what triggers the refusal and sends the piece back to (5, 4).
    TapValidate(*second);
    EXPECT_EQ(Played("dropInvalid"), 1);
    EXPECT_EQ(Hint().Text(), "Put it on the farm's land");
    ASSERT_EQ(PieceOn(5, 4), second) << "back on its place";
    EXPECT_EQ(first->Group(), second->Group());
    // Still the one merge from the first placement: rejoining the old group added none.
    EXPECT_EQ(Played("merge"), 1);
}
