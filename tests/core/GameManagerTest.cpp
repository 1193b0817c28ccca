/*
 * Runs the whole game scene on a manual clock and checks how farms start, save, switch and handle
 * money. Start builds an engine over an in-memory store, and a second Start acts as a restart that
 * sees only what the store was given. Tests then step time, call the managers through their static
 * instances and compare the save container, the store and the UI. Objects fetched from the scene
 * belong to one engine, so they have to be fetched again after each Start.
 */
#include "core/GameManager.h"

#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "content/ShippedContent.h"
#include "core/Farm.h"
#include "core/GameResources.h"
#include "core/SaveContainer.h"
#include "core/SaveManager.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"
#include "grid/GridManager.h"
#include "input/CameraController.h"
#include "ui/UIItem.h"
#include "ui/UIManager.h"
#include "ui/UISurveyPopup.h"
#include "ui/UITransition.h"

#include "platform/core/Engine.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/storage/StorageService.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

using namespace Agrimo;
using Corvel::SaveManager;

namespace {

const GameContent& Content() { return Agrimo::test::ShippedContent(); }

// The real game scene on a manual clock over a memory store that survives a restart of the engine.
struct GameFixture : ::testing::Test {
    // The store's contents between two engines; each new store is filled from it.
    platform::KeyValueStore::Values persisted;
    std::unique_ptr<platform::Engine> engine;
    // Not owned: the engine's storage service holds the store, so this pointer is valid only until
    // the engine is reset.
    platform::MemoryKeyValueStore* store = nullptr;

    // Starts the game, or restarts it if it is running. No pause or quit is sent to the old
    // engine, so progress the game has not written by then is lost, as in a crash. A test that
    // wants it kept sends the event first. No frame has run when this returns, which leaves room
    // to subscribe to events.
    void Start(const std::string& savedText = {}) {
        if (engine) {
            store->Flush();
            // Copied before the reset, because the store is destroyed together with its engine.
            persisted = store->Persisted();
            engine.reset();
        }
        // Given text replaces the stored save; with none, the game goes on from what the last run
        // left.
        if (!savedText.empty()) persisted[std::string(SaveManager::PlayerPrefKey)] = savedText;
        engine = std::make_unique<platform::Engine>(std::make_unique<platform::ManualClock>());
        auto s = std::make_unique<platform::MemoryKeyValueStore>(persisted);
        store = s.get();
        // The store goes in before the scene is built, so the game never runs on another one. The
        // raw pointer is taken first because the move empties s.
        engine->GetService<platform::StorageService>().SetStore(std::move(s));
        GameScene::Build(*engine, Content());
    }
    void Seconds(double s) { engine->StepSeconds(s, 1.0 / 30); }
    GameManager& Game() { return *GameManager::Instance(); }
    Corvel::SaveContainer::Progression& Progress() { return SaveManager::saveContainer.progression; }
    ~GameFixture() override { engine.reset(); }
};

}  // namespace

TEST_F(GameFixture, GameManager_FreshSaveStartsOnFarmZeroWithThePaddedFarmList) {
    Start();
    std::vector<int> begins;
    // The farm begins during the first step, so a subscription made after it would miss the event.
    Game().FarmBegin.Subscribe([&](Farm& f) { begins.push_back(f.Index()); });
    engine->Step(1.0 / 30);
    ASSERT_NE(Farm::Current(), nullptr);
    EXPECT_EQ(Farm::Current()->Index(), 0);
    EXPECT_EQ(begins, std::vector<int>{0});
    EXPECT_EQ(Progress().farmsData.size(), Content().farms.size());
    EXPECT_EQ(UIManager::Instance()->MoneyItem()->Count(), 50);
    EXPECT_EQ(UIManager::Instance()->MoneyItem()->CountText(), "50");
    EXPECT_EQ(Game().GetExperienceManager()->CurrentMaxLevel(), Content().farms[0].maxLevel);
    auto& cover = UIManager::Instance()->Transition()->GetSceneObject();
    EXPECT_TRUE(cover.ActiveSelf());
    Seconds(1.6);  // 0.5 s wait and the 1 s hide
    EXPECT_FALSE(cover.ActiveSelf());
    EXPECT_FALSE(Game().IsLoadingFarm());
    EXPECT_EQ(Game().CurrentState(), GameState::None);
    EXPECT_FALSE(store->Has(SaveManager::PlayerPrefKey));  // nothing is written until a pause or quit
}

// The page's start: the first frame shows the cover alone, the farm comes in the second, and from then on
// the start runs as the usual one (the cover lifts and goes in the same frames, the same farm and camera).
TEST_F(GameFixture, GameManager_AFirstLoadAfterTheFirstFrameLiftsTheCoverInTheSameFrame) {
    // Frames are counted from 1, so 0 means that the event has not happened yet; the checks in the
    // loop use this to record only its first frame.
    struct Run {
        int farmFrame = 0, liftFrame = 0, goneFrame = 0, begins = 0, farm = -1;
        std::int64_t money = 0;
        glm::vec3 cameraTarget{0.f};
        bool farmArea = false;
    };
    auto run = [this](bool later) {
        Start();
        // Has to be set before the first step, since the usual start loads the farm in that step.
        Game().LoadFarmAfterFirstFrame(later);
        Run r;
        Game().FarmBegin.Subscribe([&r](Farm&) { ++r.begins; });
        UITransition& cover = *UIManager::Instance()->Transition();
        // Sixty frames at 30 per second are 2 s, enough for the 0.5 s wait and the 1 s hide of the
        // cover.
        for (int frame = 1; frame <= 60; ++frame) {
            engine->Step(1.0 / 30);
            if (!r.farmFrame && Farm::Current()) r.farmFrame = frame;
            if (!r.liftFrame && cover.fade.Get()->alpha < 1.f) r.liftFrame = frame;
            if (!r.goneFrame && !cover.GetSceneObject().ActiveSelf()) r.goneFrame = frame;
            if (frame == 1) {
                EXPECT_TRUE(Game().IsLoadingFarm());
            }
        }
        r.farm = Farm::Current() ? Farm::Current()->Index() : -1;
        r.money = Farm::Current() ? Farm::Current()->ShownMoney() : -1;
        r.cameraTarget = CameraController::Instance()->CameraTarget()->Position();
        r.farmArea = CameraController::Instance()->HasFarmArea();
        return r;
    };
    const Run usual = run(false);
    const Run later = run(true);
    EXPECT_EQ(usual.farmFrame, 1);
    EXPECT_EQ(later.farmFrame, 2);
    // The cover must still be closed in frame 2, or the later start would show the scene while its
    // farm is only just arriving.
    EXPECT_GT(usual.liftFrame, 2);
    EXPECT_EQ(later.liftFrame, usual.liftFrame);
    EXPECT_GT(usual.goneFrame, usual.liftFrame);
    EXPECT_EQ(later.goneFrame, usual.goneFrame);
    EXPECT_EQ(later.begins, 1);
    EXPECT_EQ(later.farm, usual.farm);
    EXPECT_EQ(later.money, usual.money);
    EXPECT_TRUE(usual.farmArea);
    EXPECT_EQ(later.farmArea, usual.farmArea);
    EXPECT_EQ(later.cameraTarget.x, usual.cameraTarget.x);
    EXPECT_EQ(later.cameraTarget.z, usual.cameraTarget.z);
}

// Follows one value through the store: 321 is written by the pause, 5 stays in memory through
// resume and focus gain, and the loss of focus writes it. The restart then has to find 5, not 321.
TEST_F(GameFixture, GameManager_PauseWritesTheContainerAtOnceAndResumeDoesNot) {
    Start();
    Seconds(2.0);
    Farm::Current()->SetMoney(321);
    engine->SendPause(true);
    ASSERT_TRUE(store->Persisted().count(std::string(SaveManager::PlayerPrefKey)));
    // Persisted holds what has been flushed, so this shows that the pause does not leave the write
    // pending.
    EXPECT_EQ(store->Persisted().at(std::string(SaveManager::PlayerPrefKey)), SaveManager::saveContainer.ToText());
    Farm::Current()->SetMoney(5);
    engine->SendPause(false);
    engine->SendFocus(true);
    // The store still has the text with 321 while the container already holds 5.
    EXPECT_NE(store->Get(SaveManager::PlayerPrefKey).value(), SaveManager::saveContainer.ToText());
    engine->SendFocus(false);
    EXPECT_EQ(store->Get(SaveManager::PlayerPrefKey).value(), SaveManager::saveContainer.ToText());

    Start();  // restart from the store
    Seconds(0.1);
    EXPECT_EQ(Farm::Current()->Money(), 5);
    EXPECT_FALSE(SaveManager::saveContainer.isFirstLaunch);
}

TEST_F(GameFixture, Farm_MoneyIsClampedAtZeroAndEveryChangeIsAnnounced) {
    Start();
    Seconds(0.1);
    Farm& farm = *Farm::Current();
    int changes = 0;
    farm.MoneyChanged.Subscribe([&] { ++changes; });
    EXPECT_TRUE(farm.HasEnoughMoney(50));
    farm.SetMoney(49);
    EXPECT_FALSE(farm.HasEnoughMoney(50));
    farm.SetMoney(-10);
    EXPECT_EQ(farm.Money(), 0);
    EXPECT_EQ(Progress().farmsData[0].money, 0);
    // Two changes: 50 to 49, then 49 to 0. The clamped call is announced too, since the amount did
    // change.
    EXPECT_EQ(changes, 2);
    // Adding 10 here would pass the largest 64-bit value; the sum stops at the limit instead of
    // wrapping to a negative amount.
    farm.SetMoney(INT64_MAX - 1);
    farm.AddMoney(10);
    EXPECT_EQ(farm.Money(), INT64_MAX);
}

// Two amounts are followed: the wallet, which is saved, and the counter, which catches up as coins
// land. Booking 30 on top of 50 makes the wallet 80 at once while the counter stays at 50, so a
// price of 60 is refused until the coins have been shown.
TEST_F(GameFixture, Farm_BookedMoneyIsInTheRecordAtOnceAndTheCounterLagsButNeverLeads) {
    Start();
    Seconds(2.0);
    Farm& farm = *Farm::Current();
    farm.BookMoney(30);
    EXPECT_EQ(Progress().farmsData[0].money, 80);
    EXPECT_EQ(farm.ShownMoney(), 50);
    EXPECT_TRUE(farm.HasEnoughMoney(50));
    EXPECT_FALSE(farm.HasEnoughMoney(60)) << "prices are judged on what the counter shows";
    farm.ShowMoney(10);
    EXPECT_EQ(farm.ShownMoney(), 60);
    // A purchase that takes more than the coins still flying: the counter drops with the wallet, not below 0.
    farm.SetMoney(5);
    EXPECT_EQ(farm.Money(), 5);
    EXPECT_EQ(farm.ShownMoney(), 0);
    // Of these 20 only 5 can be shown, because the counter may not pass the wallet.
    farm.ShowMoney(20);
    EXPECT_EQ(farm.ShownMoney(), 5);
    farm.ShowMoney(20);
    EXPECT_EQ(farm.ShownMoney(), 5) << "nothing shown twice";
}

TEST_F(GameFixture, GameManager_SwitchKeepsLandsDropsResourcesAndShowsTheSurveyOnce) {
    Start();
    Seconds(2.0);
    Inventory& inventory = *Game().GetInventory();
    inventory.AddLandCount("HoneyLand", Type::Honey);
    inventory.AddResource(*GameResources::Instance()->GetResourceById("Honey"), 7);
    Farm::Current()->SetMoney(999);
    auto* survey = UIManager::Instance()->SurveyPopup();
    auto& tweens = engine->GetService<platform::Tweens>();
    EXPECT_GE(tweens.Capacity(), 500u);
    auto& probe = engine->CreateObject("probe");
    // The tween lasts 60 s, so after the 3.5 s of the switch it can have ended only by being
    // killed.
    tweens.Move(probe, {1.f, 0.f, 0.f}, 60.f);

    Game().SetFarmIndex(1);
    Game().SetFarmIndex(1);  // a second request for the same farm is harmless
    Seconds(3.5);
    ASSERT_EQ(Farm::Current()->Index(), 1);
    EXPECT_FALSE(tweens.IsTweening(probe));  // the switch killed every running tween
    EXPECT_EQ(Game().CurrentState(), GameState::Gameplay);
    EXPECT_EQ(inventory.GetLandCountById("HoneyLand"), 1);
    EXPECT_EQ(inventory.GetResourceCountById("Honey"), 0);
    EXPECT_EQ(Farm::Current()->Money(), 50);  // money is per farm
    // The farm that was left keeps its 999 in its own record, while the new farm starts with its
    // own 50.
    EXPECT_EQ(Progress().farmsData[0].money, 999);
    EXPECT_FALSE(survey->IsShown());

    // The survey belongs to the arrival on the third farm, index 2; the switch to index 1 above
    // did not show it.
    Game().GoToNextLevel();
    Seconds(3.5);
    EXPECT_EQ(Farm::Current()->Index(), 2);
    EXPECT_TRUE(survey->IsShown());
    EXPECT_TRUE(Progress().surveyShown);

    // The quit writes the save, including the mark that the survey was shown. Without it the
    // restart would not know.
    engine->SendQuit();
    Start();  // a restart on the third farm does not show it again
    Seconds(2.0);
    EXPECT_EQ(Farm::Current()->Index(), 2);
    EXPECT_FALSE(UIManager::Instance()->SurveyPopup()->IsShown());
}

// During a switch the farm index changes only once the screen is covered. A quit before that has
// to save the old farm with its land still on the grid; otherwise the land would be neither placed
// nor in stock after a restart.
TEST_F(GameFixture, GameManager_QuitWhileTheSwitchCoversTheScreenKeepsTheFinishedFarmsLands) {
    Corvel::SaveContainer save;
    save.appVersion = std::string(SaveManager::SupportedVersion);
    save.isFirstLaunch = false;
    save.progression.onBoardingStep = 5;
    save.progression.farmsData.resize(Content().farms.size());
    // One honey land at cell (3, 3) of the first farm, which is the single placed object counted
    // below.
    save.progression.farmsData[0].gridData.GridObjectDatas.push_back({3, 3, 0.f, Type::Honey});
    Start(save.ToText());
    Seconds(2.0);
    // Looks up the current farm on each call, so it stays usable after the restart and after the
    // switch.
    auto placed = [] { return Farm::Current()->GetGridManager()->PlacedObjects().size(); };
    ASSERT_EQ(placed(), 1u);

    Game().GoToNextLevel();
    Seconds(0.5);  // the cover is still coming down
    EXPECT_EQ(Game().FarmIndex(), 0);
    engine->SendQuit();
    Start();
    Seconds(2.0);
    ASSERT_EQ(Farm::Current()->Index(), 0);
    EXPECT_EQ(placed(), 1u);

    // A switch that runs to its end carries the land over in stock.
    Game().GoToNextLevel();
    // If this request counted as well, the game would end up on farm 2 or hold the land twice; the
    // checks below expect farm 1 and one land.
    Game().GoToNextLevel();  // a second request while the cover comes down is harmless
    Seconds(3.5);
    ASSERT_EQ(Farm::Current()->Index(), 1);
    EXPECT_EQ(Game().GetInventory()->GetLandCountById("HoneyLand"), 1);
    EXPECT_EQ(placed(), 0u);
}

TEST_F(GameFixture, GameManager_LastFarmHasNoNextAndAnIndexOutsideTheListGoesToTheLastFarmWithProgress) {
    Corvel::SaveContainer c;
    c.appVersion = "0.4";
    c.progression.currentFarmIndex = static_cast<int>(Content().farms.size()) - 1;
    Start(c.ToText());
    Seconds(2.0);
    ASSERT_NE(Farm::Current(), nullptr);
    EXPECT_TRUE(Game().IsLastFarm());
    // On the last farm the request has no effect: the index is the same 3 s later.
    Game().GoToNextLevel();
    Seconds(3.0);
    EXPECT_EQ(Farm::Current()->Index(), c.progression.currentFarmIndex);

    // The engine is dropped by hand and the stored values are cleared, so Start has no old store
    // to copy from. The damaged copy checked at the end can then come only from this second run.
    engine.reset();
    persisted.clear();
    c.progression.currentFarmIndex = 99;
    // Index 99 lies outside the farm list. Only two records exist, so the game falls back to the
    // second, index 1, and its 321 shows that the record itself was used and not a new one.
    c.progression.farmsData.resize(2);
    c.progression.farmsData[1].money = 321;
    Start(c.ToText());
    Seconds(2.0);
    ASSERT_NE(Farm::Current(), nullptr);
    EXPECT_EQ(Farm::Current()->Index(), 1);
    EXPECT_EQ(Farm::Current()->Money(), 321);
    // The unusable save is kept word for word under a key of its own, so the repaired progress
    // does not replace the only copy.
    EXPECT_EQ(store->Get(SaveManager::DamagedKey).value_or(""), c.ToText());
}

TEST_F(GameFixture, Farm_ZoomLimitsStayWhenTheFarmMayNotZoom) {
    Start();
    Seconds(0.1);
    CameraController& camera = *CameraController::Instance();
    EXPECT_FLOAT_EQ(camera.zoomMin, Content().farms[0].cameraZoomMin);
    Farm::Authored a;
    a.canZoomCamera = false;
    a.cameraZoomMin = 1.f;
    a.cameraZoomMax = 2.f;
    a.cameraInitialZoom = 33.f;
    FarmData data;
    // Loads a second farm with zooming off. Its limits of 1 and 2 must not reach the camera, which
    // keeps those of the first farm, yet zooming itself must be switched off.
    engine->CreateObject("handmade").AddComponent<Farm>(a).LoadData(data);
    EXPECT_FLOAT_EQ(camera.zoomMin, Content().farms[0].cameraZoomMin);
    EXPECT_FLOAT_EQ(camera.zoomMax, Content().farms[0].cameraZoomMax);
    EXPECT_FALSE(camera.CanZoom());
}
