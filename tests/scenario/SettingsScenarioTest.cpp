// The settings panel through touches: the gear opens it, its toggles and the language change at once and
// are written, and starting over puts the old game aside and begins a new one.
#include "GameSession.h"

#include "core/Localization.h"
#include "ui/UISettings.h"

#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

#include <nlohmann/json.hpp>

using namespace scenario;

namespace {

// A test opens the panel with the gear, presses its controls through TapButton and then looks in
// up to three places: the labels on the panel, the running save container, and the text in the
// store. Agreement between them shows that a change reached the screen, the game and the disk
// copy. Panel() searches the engine on each call, so no reference is carried across a Start().
struct Settings_Scenario : GameSession {
    UISettings& Panel() { return *engine->FindComponent<UISettings>(true); }
    void TapButton(const platform::Handle<platform::Button>& button) {
        ASSERT_TRUE(button.Get());
        const glm::vec2 at = ScreenOf(*button.Get());
        std::vector<platform::PointerHit> hits;
        // The same point is raycast before it is tapped, because Tap(at) only knows a position:
        // with another object on top, the touch would go there and a later check would fail for an
        // unclear reason.
        engine->GetService<platform::PointerEvents>().RaycastAll(at, hits);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().object.Get(), &button.Get()->GetSceneObject())
            << "the finger would not land on " << button.Get()->GetSceneObject().Name();
        Tap(at);
        // Gives the press time to take effect before the caller's next check. A failed ASSERT
        // above leaves only this helper, and the test itself carries on.
        Seconds(0.4);
    }
    nlohmann::json StoredSettings() {
        // Reads the stored text rather than saveContainer, so a value changed only in memory does
        // not pass.
        return nlohmann::json::parse(*store->Get(Corvel::SaveManager::PlayerPrefKey))["settings"];
    }
};

}  // namespace

TEST_F(Settings_Scenario, TogglesAndLanguageChangeAtOnceAndSurviveARestart) {
    StartWith(TutorialDone());
    Game().SetCurrentState(GameState::Gameplay);
    Seconds(0.6);
    ASSERT_FALSE(Panel().IsShown());
    TapButton(Panel().gearButton);
    ASSERT_TRUE(Panel().IsShown());
    EXPECT_EQ(Panel().versionText.Get()->Text(), "Version 0.4");
    EXPECT_EQ(Panel().soundText.Get()->Text(), "On");

    TapButton(Panel().soundButton);
    EXPECT_EQ(Panel().soundText.Get()->Text(), "Off");
    EXPECT_EQ(StoredSettings()["isSoundsOn"], false) << "written at once, not at the next pause";
    // The sound toggle must leave its neighbour's stored value as it was.
    EXPECT_EQ(StoredSettings()["isVibrationsOn"], true);
    TapButton(Panel().vibrationButton);
    EXPECT_EQ(StoredSettings()["isVibrationsOn"], false);

    TapButton(Panel().languageButton);
    EXPECT_EQ(Localization::Instance()->Current(), "zh");
    EXPECT_EQ(Panel().versionText.Get()->Text(), "版本 0.4");
    EXPECT_EQ(Panel().soundText.Get()->Text(), "关");

    TapButton(Panel().closeButton);
    EXPECT_FALSE(Panel().IsShown());

    // No pause is sent before this restart, so the test relies on the writes made by the taps
    // themselves.
    Start();  // the application again, over the same store
    EXPECT_EQ(Localization::Instance()->Current(), "zh");
    EXPECT_FALSE(Corvel::SaveManager::saveContainer.settings.isSoundsOn);
    EXPECT_FALSE(Corvel::SaveManager::saveContainer.settings.isVibrationsOn);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(Settings_Scenario, StartingOverAsksFirstThenKeepsTheOldGameAndBeginsANewOne) {
    Corvel::SaveContainer played = TutorialDone();
    played.progression.experienceData.currentLevel = 3;
    played.progression.farmsData.resize(1);
    // 4321 and level 3 mark the old game: a new one starts with 50 and level 0, so the two cannot
    // be confused.
    played.progression.farmsData[0].money = 4321;
    StartWith(played);
    Game().SetCurrentState(GameState::Gameplay);
    Seconds(0.6);
    TapButton(Panel().gearButton);
    TapButton(Panel().startOverButton);
    ASSERT_TRUE(Panel().IsConfirming());
    TapButton(Panel().confirmNo);
    EXPECT_FALSE(Panel().IsConfirming());
    EXPECT_EQ(CurrentFarm().Money(), 4321) << "declining changes nothing";

    TapButton(Panel().startOverButton);
    TapButton(Panel().confirmYes);
    Seconds(3.0);
    EXPECT_EQ(Experience().CurrentLevel(), 0);
    EXPECT_EQ(CurrentFarm().Money(), 50);
    EXPECT_EQ(Corvel::SaveManager::saveContainer.progression.onBoardingStep, 0) << "the tutorial starts again";
    const auto backup = store->Get("Studio.Save.backup.1");
    ASSERT_TRUE(backup);
    const auto old = nlohmann::json::parse(*backup);
    // The running game already shows level 0 here, so a 3 means the backup holds the state from
    // before the reset.
    EXPECT_EQ(old["progression"]["experienceData"]["currentLevel"], 3);
    EXPECT_EQ(old["progression"]["farmsData"][0]["money"], 4321);

    // A second start-over keeps the first backup and takes the next number.
    TapButton(Panel().gearButton);
    TapButton(Panel().startOverButton);
    TapButton(Panel().confirmYes);
    Seconds(3.0);
    EXPECT_TRUE(store->Get("Studio.Save.backup.1"));
    EXPECT_TRUE(store->Get("Studio.Save.backup.2"));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}
