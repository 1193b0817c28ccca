// The requests panel across a farm switch on the real scene: the finished farm's cards go and the next
// farm's four requests are on screen once it has loaded.
#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/SaveContainer.h"
#include "core/SaveManager.h"
#include "economy/Request.h"
#include "onboarding/Onboarding.h"
#include "ui/UIManager.h"
#include "ui/UIRequest.h"
#include "ui/UIRequests.h"

#include "platform/core/Engine.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Agrimo;

// The tutorial is marked as completed in the save so that it plays no part, and the game then runs
// through its normal loading.
TEST(Requests_FarmSwitch, TheNextFarmShowsItsFourRequests) {
    auto loaded = ContentLoader::Load(AGRIMO_DATA_DIR_DEFAULT);
    // Throwing makes the test fail with the loader's own message, and avoids building a scene
    // without content.
    if (!loaded) throw std::runtime_error(loaded.error);
    Corvel::SaveContainer save;
    save.appVersion = std::string(Corvel::SaveManager::SupportedVersion);
    save.progression.onBoardingStep = Onboarding::OnBoardingCompleted;
    platform::KeyValueStore::Values values;
    // The save goes into the store as text before the scene is built, so the game finds it as it
    // would find a player's.
    values[std::string(Corvel::SaveManager::PlayerPrefKey)] = save.ToText();
    platform::Engine engine{std::make_unique<platform::ManualClock>(), 3};
    engine.GetService<platform::StorageService>().SetStore(std::make_unique<platform::MemoryKeyValueStore>(values));
    GameScene::Build(engine, *loaded.content);
    engine.StepSeconds(3.0, 1.0 / 30);
    UIRequests& panel = *UIManager::Instance()->UIRequests();
    // Four cards on the first farm make sure that the later check starts from a filled panel.
    ASSERT_EQ(panel.CardCount(), 4u);

    GameManager::Instance()->GoToNextLevel();
    engine.StepSeconds(6.0, 1.0 / 30);
    // Farms count from zero, so 1 is the second; without this check, four cards of the old farm
    // would pass as well.
    ASSERT_EQ(Farm::Current()->Index(), 1);
    EXPECT_EQ(panel.CardCount(), 4u);
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_NE(panel.CardAt(slot), nullptr) << slot;
        // A card may exist and still be hidden, so its visibility is checked separately from the
        // count.
        EXPECT_TRUE(panel.CardAt(slot)->GetSceneObject().ActiveInHierarchy()) << slot;
    }
}
