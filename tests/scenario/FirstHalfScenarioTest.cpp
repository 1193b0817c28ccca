// The real game scene, headless, driven by scripted touches through the pointer events: a fresh save, a
// land pulled out of the inventory bar and placed, a neighbour of its kind merged with it, harvests whose
// items book resources and experience on arrival, a level-up, a save at pause and a restart that restores
// the farm exactly.
#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/SaveContainer.h"
#include "core/SaveManager.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroup.h"
#include "dioramas/DioramaGroupManager.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"
#include "grid/GridManager.h"
#include "grid/SpawnManager.h"
#include "ui/UIItem.h"
#include "ui/UILevelUpPopup.h"
#include "ui/UIManager.h"
#include "ui/UIProgressBar.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/log/Log.h"
#include "platform/pool/ObjectPool.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

using namespace Agrimo;
using Corvel::SaveManager;

namespace {

constexpr double Dt = 1.0 / 30.0;

const GameContent& Content() {
    static const GameContent content = [] {
        auto r = ContentLoader::Load(AGRIMO_DATA_DIR_DEFAULT);
        if (!r) throw std::runtime_error(r.error);
        return *r.content;
    }();
    return content;
}

// One placed piece as the player sees it: where it stands, how it is turned and what it is.
using PlacedPiece = std::tuple<int, int, float, std::string>;

struct Scenario : ::testing::Test {
    platform::KeyValueStore::Values persisted;
    std::unique_ptr<platform::Engine> engine;
    platform::MemoryKeyValueStore* store = nullptr;
    platform::ScriptedInput* input = nullptr;
    platform::LogCapture log;

    // A new engine over the store contents left by the previous one (a restart of the application).
    void Start() {
        if (engine) {
            store->Flush();
            persisted = store->Persisted();
            engine.reset();
        }
        engine = std::make_unique<platform::Engine>(std::make_unique<platform::ManualClock>(), 7);
        auto s = std::make_unique<platform::MemoryKeyValueStore>(persisted);
        store = s.get();
        engine->GetService<platform::StorageService>().SetStore(std::move(s));
        input = &engine->GetService<platform::TouchInput>().UseSource<platform::ScriptedInput>();
        GameScene::Build(*engine, Content());
        // The first load waits, then the covering transition takes a second, then the camera blend settles.
        Seconds(3.0);
    }
    ~Scenario() override { engine.reset(); }

    void Seconds(double s) { engine->StepSeconds(s, Dt); }
    void Frames(int n) { engine->StepFrames(n, Dt); }

    Farm& CurrentFarm() { return *Farm::Current(); }
    GridManager& Grid() { return *CurrentFarm().GetGridManager(); }
    GameManager& Game() { return *GameManager::Instance(); }
    Inventory& Stock() { return *Game().GetInventory(); }
    ExperienceManager& Experience() { return *Game().GetExperienceManager(); }
    GridManager::Tile& T(int x, int y) { return *Grid().TileAt(x, y); }
    glm::vec3 CenterOf(int x, int y) { return T(x, y).GetTransform().Position() + T(x, y).GetTileCenter(); }
    glm::vec2 ScreenOfTile(int x, int y) {
        const glm::vec3 s = platform::Camera::Main(*engine)->WorldToScreenPoint(CenterOf(x, y));
        return {s.x, s.y};
    }
    Diorama* PieceOn(int x, int y) { return dynamic_cast<Diorama*>(T(x, y).GridObject()); }

    void Tap(const glm::vec2& at) {
        input->Press(0, at);
        Frames(1);
        input->Release(0);
        Frames(2);
    }

    // The inventory bar's spawn of its land under a finger that rests on tile (x, y): the piece follows the
    // finger until it is lifted, then snaps over the tile and waits to be validated.
    Diorama& PullFromBar(const FarmObjectList& entry, int x, int y) {
        input->Press(0, ScreenOfTile(x, y));
        Frames(1);
        GridObject* spawned = Game().GetSpawnManager()->SpawnObject(entry.landData->PoolPrefab(), CenterOf(x, y));
        auto* piece = dynamic_cast<Diorama*>(spawned);
        if (!piece) throw std::runtime_error("the bar's land template carries no land piece");
        piece->SpawnFromInventory();
        Frames(5);
        input->Release(0);
        Seconds(0.3);
        return *piece;
    }
    // A short tap on an empty spot of the ground validates the selected piece.
    void Validate(int emptyX, int emptyY) {
        Tap(ScreenOfTile(emptyX, emptyY));
        Seconds(0.6);
    }

    std::vector<PlacedPiece> Placed() {
        std::vector<PlacedPiece> out;
        for (int x = 0; x < Grid().Columns(); ++x) {
            for (int y = 0; y < Grid().Rows(); ++y) {
                Diorama* d = PieceOn(x, y);
                if (d && d->CurrentTile() == &T(x, y)) out.emplace_back(x, y, d->LatestRotation().y, d->ID());
            }
        }
        return out;
    }
    std::map<std::string, int> LandStock() {
        std::map<std::string, int> out;
        for (const auto& f : Stock().GetData()->farmObjects) out[f.id] = f.count;
        return out;
    }
};

const FarmObjectList& BarEntry(const std::string& id) {
    for (const auto& f : GameResources::Instance()->FarmObjects()) {
        if (f.landData && f.landData->ID() == id) return f;
    }
    throw std::runtime_error("no bar entry " + id);
}

}  // namespace

TEST_F(Scenario, PlaceMergeHarvestLevelUpSaveAndRestore) {
    Start();
    ASSERT_NE(Farm::Current(), nullptr);
    EXPECT_EQ(CurrentFarm().Index(), 0);
    EXPECT_EQ(SaveManager::saveContainer.progression.farmsData.size(), Content().farms.size());
    EXPECT_EQ(CurrentFarm().Money(), 50);

    // Two lands of the kind open from the start, bought from the bar (none in stock) and put side by side.
    const std::string land = Content().levels.front().unlocks;
    ASSERT_FALSE(land.empty());
    const FarmObjectList& entry = BarEntry(land);
    const std::int64_t price = entry.landData->Price();

    Diorama& first = PullFromBar(entry, 2, 2);
    EXPECT_EQ(first.State(), State::Selected);
    EXPECT_EQ(Game().CurrentState(), GameState::Selection);
    Validate(6, 6);
    ASSERT_EQ(first.State(), State::Placed);
    EXPECT_EQ(PieceOn(2, 2), &first);
    EXPECT_EQ(CurrentFarm().Money(), 50 - price);
    EXPECT_EQ(Game().CurrentState(), GameState::Gameplay);

    Diorama& second = PullFromBar(entry, 3, 2);
    second.Rotate();  // the selection bar's turn button
    Validate(6, 6);
    ASSERT_EQ(PieceOn(3, 2), &second);
    EXPECT_EQ(CurrentFarm().Money(), 50 - 2 * price);
    ASSERT_NE(first.Group(), nullptr);
    EXPECT_EQ(first.Group(), second.Group()) << "neighbours of one kind share one group";
    EXPECT_EQ(first.Group()->MemberCount(), 2u);
    EXPECT_EQ(first.Group()->SpawnedParts().size(), 1u) << "one bridge between the two cells";

    // Harvest until the first level-up; each harvest books only when its items have arrived.
    const std::string normal = entry.landData->ResourceData()->ID();
    const std::string rare = entry.landData->RareResourceData()->ID();
    auto produced = [&] { return Stock().GetResourceCountById(normal) + Stock().GetResourceCountById(rare); };
    std::int32_t expectedXp = 0;
    int harvests = 0;
    auto* popup = UIManager::Instance()->LevelUpPopup();
    while (Experience().CurrentLevel() == 0 && harvests < 10) {
        Seconds(entry.landData->ProductionTime() + 0.3);
        ASSERT_TRUE(first.Group()->CanHarvest()) << "harvest " << harvests;
        const int before = produced();
        const std::int32_t normalBefore = Stock().GetResourceCountById(normal);
        Tap(ScreenOfTile(2, 2));
        EXPECT_FALSE(first.Group()->CanHarvest());
        EXPECT_EQ(produced(), before) << "nothing is booked while the items fly";
        Seconds(1.5);
        ASSERT_EQ(produced(), before + 2) << "one item per member, productivity 1";
        const int normals = Stock().GetResourceCountById(normal) - normalBefore;
        expectedXp += normals * entry.landData->ResourceData()->ExpValue() +
                      (2 - normals) * entry.landData->RareResourceData()->ExpValue();
        if (Experience().CurrentLevel() == 0) {
            EXPECT_EQ(Experience().CurrentXP(), expectedXp);
        }
        ++harvests;
    }
    ASSERT_EQ(Experience().CurrentLevel(), 1);
    const std::int32_t target0 = Experience().Levels()[0].xpTarget;
    EXPECT_GE(expectedXp, target0);
    EXPECT_EQ(Experience().CurrentXP(), expectedXp - target0) << "the surplus stays for the next level";
    EXPECT_EQ(UIManager::Instance()->UIProgressBar()->LevelText(), "2");
    ASSERT_TRUE(popup && popup->IsShown());

    // Claiming the level's reward flies it to the money counter and books it on arrival.
    const std::int64_t moneyBefore = CurrentFarm().Money();
    const std::int64_t reward = Experience().Levels()[1].moneyReward;
    popup->Claim();
    Frames(1);
    EXPECT_EQ(CurrentFarm().Money(), moneyBefore);
    Seconds(1.5);
    EXPECT_EQ(CurrentFarm().Money(), moneyBefore + reward);
    EXPECT_EQ(UIManager::Instance()->MoneyItem()->Count(), moneyBefore + reward);

    // Pause writes the save; a restart from that store brings the same farm back.
    const auto placed = Placed();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NE(std::get<2>(placed[1]), std::get<2>(placed[0])) << "the second piece was turned";
    const auto stock = LandStock();
    const auto money = CurrentFarm().Money();
    const std::int32_t produce = produced();
    engine->SendPause(true);
    EXPECT_EQ(store->Persisted().at(std::string(SaveManager::PlayerPrefKey)), SaveManager::saveContainer.ToText());

    Start();
    EXPECT_EQ(Placed(), placed);
    EXPECT_EQ(LandStock(), stock);
    EXPECT_EQ(CurrentFarm().Money(), money);
    EXPECT_EQ(produced(), produce);
    EXPECT_EQ(Experience().CurrentLevel(), 1);
    ASSERT_NE(PieceOn(2, 2), nullptr);
    ASSERT_NE(PieceOn(2, 2)->Group(), nullptr);
    EXPECT_EQ(PieceOn(2, 2)->Group(), PieceOn(3, 2)->Group()) << "restored pieces merge again";

    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(Scenario, ClearingTheFarmSendsEveryPlacedLandBackToStock) {
    Start();
    const std::string land = Content().levels.front().unlocks;
    const FarmObjectList& entry = BarEntry(land);
    for (int x : {1, 2, 5}) {
        PullFromBar(entry, x, 4);
        Validate(7, 7);
    }
    ASSERT_EQ(Placed().size(), 3u);
    const std::size_t released = engine->GetService<platform::ObjectPool>().ReleasedCount(entry.landData->PoolPrefab());
    const std::vector<GridObjectData> savedBefore = CurrentFarm().GetData()->gridData.GridObjectDatas;
    CurrentFarm().ClearFarm();
    Frames(1);
    EXPECT_EQ(Stock().GetLandCountById(land), 3);
    EXPECT_TRUE(Grid().PlacedObjects().empty());
    EXPECT_EQ(engine->GetService<platform::ObjectPool>().ReleasedCount(entry.landData->PoolPrefab()), released + 3);
    EXPECT_EQ(CurrentFarm().GetData()->gridData.GridObjectDatas.size(), savedBefore.size())
        << "clearing leaves the saved grid record alone";
}

TEST_F(Scenario, ARestoredSaveIsWrittenBackAsTheSameText) {
    // With the tutorial finished: a restart inside the tutorial replays its step, and showing the tutorial's
    // first request again rightly counts once more.
    Corvel::SaveContainer finished;
    finished.appVersion = "0.4";
    finished.progression.onBoardingStep = 5;
    persisted[std::string(SaveManager::PlayerPrefKey)] = finished.ToText();
    Start();
    const FarmObjectList& entry = BarEntry(Content().levels.front().unlocks);
    PullFromBar(entry, 2, 2);
    Validate(6, 6);
    PullFromBar(entry, 3, 2).Rotate();
    Validate(6, 6);
    PullFromBar(entry, 2, 5);
    Validate(6, 6);
    engine->SendPause(true);

    // Reloaded into a new game and written again, then once more: one text each time.
    Start();
    engine->SendPause(true);
    const std::string restored = store->Persisted().at(std::string(SaveManager::PlayerPrefKey));
    Start();
    engine->SendPause(true);
    EXPECT_EQ(store->Persisted().at(std::string(SaveManager::PlayerPrefKey)), restored);
}
