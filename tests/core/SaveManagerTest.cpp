/*
 * Runs SaveManager against an engine's key-value store and a manual clock, covering what it loads
 * at start and when it writes. Starting the component reads the stored text into the static
 * saveContainer, or puts a fresh container there if the text is missing, blank, damaged beyond
 * reading or from another version. Text it can't take over in full is copied to a second key
 * before a later save can replace it. Because saveContainer is static, its content outlives a
 * single manager, and each start has to overwrite it.
 */
#include "core/SaveManager.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <gtest/gtest.h>

using Corvel::SaveContainer;
using Corvel::SaveManager;

namespace {

struct SaveFixture : ::testing::Test {
    // The engine must be declared before the store reference, since members are initialized in
    // this order and the reference comes from the engine.
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    platform::KeyValueStore& store = engine.GetService<platform::StorageService>().Store();

    SaveManager& Start() { return engine.CreateObject("save").AddComponent<SaveManager>(); }
    std::string Stored() { return store.Get(SaveManager::PlayerPrefKey).value_or(""); }
};

}  // namespace

TEST_F(SaveFixture, SaveManager_FirstStartMakesANewContainerAndWritesNothing) {
    Start();
    EXPECT_TRUE(SaveManager::saveContainer.isFirstLaunch);
    EXPECT_EQ(SaveManager::saveContainer.appVersion, "0.4");
    // Three seconds is longer than the two-second save delay, so a write requested during start
    // would have happened by now.
    engine.StepSeconds(3.0, 1.0 / 60);
    EXPECT_FALSE(store.Has(SaveManager::PlayerPrefKey));
}

// The stored text says isFirstLaunch is true, the container's default, so the false seen after
// loading is set by the manager and not read.
TEST_F(SaveFixture, SaveManager_StoredContainerIsReadAndMarkedNotFirstLaunch) {
    SaveContainer c;
    c.appVersion = "0.4";
    c.progression.currentFarmIndex = 2;
    c.progression.farmsData.resize(1);
    c.progression.farmsData[0].money = 777;
    store.Set(SaveManager::PlayerPrefKey, c.ToText());
    Start();
    EXPECT_FALSE(SaveManager::saveContainer.isFirstLaunch);
    EXPECT_EQ(SaveManager::saveContainer.progression.currentFarmIndex, 2);
    EXPECT_EQ(SaveManager::saveContainer.progression.farmsData.at(0).money, 777);
}

TEST_F(SaveFixture, SaveManager_OtherVersionOrBlankTextStartsFresh) {
    for (const char* text : {"", "  \n\t", R"({"appVersion":"0.3","progression":{"currentFarmIndex":3}})"}) {
        store.Set(SaveManager::PlayerPrefKey, text);
        // Leaves a value behind that a start must clear; otherwise the 0 below could simply be
        // left over from before.
        SaveManager::saveContainer.progression.currentFarmIndex = 9;
        Start();
        EXPECT_EQ(SaveManager::saveContainer.progression.currentFarmIndex, 0) << text;
        EXPECT_EQ(SaveManager::saveContainer.appVersion, "0.4") << text;
    }
}

TEST_F(SaveFixture, SaveManager_OtherVersionsTextIsKeptUnderAKeyMadeSafeFromItsVersion) {
    // Characters that don't suit a key become underscores, byte by byte: in the second case the
    // slash, space and quote give one each and the two-byte é gives two. The third version has 40
    // digits and is cut to 32. A version that isn't a string is filed as "unknown".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"appVersion":"0.3","progression":{"currentFarmIndex":3}})", "Studio.Save.v0.3"},
        {R"({"appVersion":"../x y\"\u00e9","progression":{}})", "Studio.Save.v.._x_y___"},
        {R"({"appVersion":"0123456789012345678901234567890123456789"})", "Studio.Save.v01234567890123456789012345678901"},
        {R"({"appVersion":7})", "Studio.Save.vunknown"},
    };
    for (const auto& [text, key] : cases) {
        store.Set(SaveManager::PlayerPrefKey, text);
        Start();
        EXPECT_EQ(store.Get(key).value_or("<none>"), text);
        EXPECT_EQ(SaveManager::saveContainer.progression.currentFarmIndex, 0) << text;
        // The player has played before, so this isn't a first launch even though progress starts
        // again. Text of another version doesn't count as damaged either.
        EXPECT_FALSE(SaveManager::saveContainer.isFirstLaunch) << text;
        EXPECT_EQ(SaveManager::saveContainer.appVersion, "0.4") << text;
        EXPECT_FALSE(store.Has(SaveManager::DamagedKey)) << text;
    }
}

TEST_F(SaveFixture, SaveManager_SalvagedTextLoadsTheRestAndIsKeptAsItWas) {
    const std::string text =
        R"({"appVersion":"0.4","progression":{"currentFarmIndex":1,"experienceData":{"currentXP":-9,"currentLevel":2},)"
        R"("farmsData":[{"money":90,"gridData":{"GridObjectDatas":[{"X":0,"Y":0,"Type":9},{"X":1,"Y":0,"Type":2}]}}]}})";
    store.Set(SaveManager::PlayerPrefKey, text);
    // The capture must exist before the start, which is when the warnings are logged. They come
    // from the XP of -9, held at 0, and the grid record with type 9, which is dropped.
    platform::LogCapture log;
    Start();
    const auto& p = SaveManager::saveContainer.progression;
    EXPECT_EQ(p.currentFarmIndex, 1);
    EXPECT_EQ(p.experienceData.currentXP, 0);
    EXPECT_EQ(p.experienceData.currentLevel, 2);
    ASSERT_EQ(p.farmsData.size(), 1u);
    EXPECT_EQ(p.farmsData[0].money, 90);
    EXPECT_EQ(p.farmsData[0].gridData.GridObjectDatas.size(), 1u);
    EXPECT_EQ(store.Get(SaveManager::DamagedKey).value_or(""), text);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2u) << "one per record dropped or value held";
    EXPECT_FALSE(SaveManager::saveContainer.isFirstLaunch);
}

TEST_F(SaveFixture, SaveManager_DamagedTextIsKeptAsideWithOneWarning) {
    for (const char* text : {"{\"appVersion\":\"0.4\",", R"({"appVersion":"0.4","progression":{"currentFarmIndex":"x"}})"}) {
        // The store is shared by both rounds, so the copy from the first must go before the second
        // can prove that it made its own.
        store.Erase(SaveManager::DamagedKey);
        store.Set(SaveManager::PlayerPrefKey, text);
        platform::LogCapture log;
        Start();
        EXPECT_EQ(store.Get(SaveManager::DamagedKey).value_or(""), text);
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u) << text;
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
        EXPECT_EQ(SaveManager::saveContainer.progression.currentFarmIndex, 0);
        EXPECT_EQ(Stored(), text);  // the damaged text is only replaced by the next save
    }
}

TEST_F(SaveFixture, SaveManager_ForcedSaveWritesNowAndOnceMoreTwoSecondsLater) {
    Start();
    engine.Step(0.5);
    SaveManager::Save(true);
    EXPECT_EQ(Stored(), SaveManager::saveContainer.ToText());
    SaveManager::saveContainer.progression.onBoardingStep = 1;
    engine.StepSeconds(0.5, 0.1);
    SaveManager::Save(false);  // a later request does not move the pending write
    SaveManager::saveContainer.progression.onBoardingStep = 2;
    engine.StepSeconds(0.5, 0.1);
    SaveManager::Save(false);
    engine.StepSeconds(0.9, 0.1);
    EXPECT_NE(Stored(), SaveManager::saveContainer.ToText());
    EXPECT_TRUE(SaveManager::SaveCallPending());
    engine.StepSeconds(0.2, 0.1);  // just past 2 s after the first request
    EXPECT_FALSE(SaveManager::SaveCallPending());
    EXPECT_EQ(Stored(), SaveManager::saveContainer.ToText());
}
