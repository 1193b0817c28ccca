// The real game scene, headless, driven by scripted touches through the pointer events: a fresh save, a
// land pulled out of the inventory bar and placed, a neighbour of its kind merged with it, harvests whose
// items book resources and experience on arrival, a level-up, a save at pause and a restart that restores
// the farm exactly.
#include "scenario/GameSession.h"

#include "core/GameResources.h"
#include "dioramas/DioramaGroup.h"
#include "ui/UIItem.h"
#include "ui/UIProgressBar.h"

#include "platform/pool/ObjectPool.h"

#include <map>
#include <tuple>
#include <vector>

using namespace Agrimo;
using Corvel::SaveManager;
using scenario::Content;

namespace {

// One placed piece as the player sees it: where it stands, how it is turned and what it is.
using PlacedPiece = std::tuple<int, int, float, std::string>;

struct Scenario : scenario::GameSession {
    // A short tap on an empty spot of the ground validates the selected piece.
    void Validate(int emptyX, int emptyY) {
        Tap(ScreenOfTile(emptyX, emptyY));
        Seconds(0.6);
    }
    // The selection bar's turn button; the turn takes its time before the piece is confirmed.
    void TapRotate(Diorama& piece) {
        TapSelectionButton(piece, &UIDioramaSelection::rotateButton);
        Seconds(0.5);
    }
    Diorama& Pull(const std::string& land, int x, int y) {
        Diorama* piece = DragFromBar(land, x, y);
        if (!piece) throw std::runtime_error("the bar gave no land piece");
        return *piece;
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

    Diorama& first = Pull(land, 2, 2);
    EXPECT_EQ(first.State(), State::Selected);
    EXPECT_EQ(Game().CurrentState(), GameState::Selection);
    Validate(6, 6);
    ASSERT_EQ(first.State(), State::Placed);
    EXPECT_EQ(PieceOn(2, 2), &first);
    EXPECT_EQ(CurrentFarm().Money(), 50 - price);
    EXPECT_EQ(Game().CurrentState(), GameState::Gameplay);

    Diorama& second = Pull(land, 3, 2);
    TapRotate(second);
    Validate(6, 6);
    ASSERT_EQ(PieceOn(3, 2), &second);
    EXPECT_EQ(CurrentFarm().Money(), 50 - 2 * price);
    ASSERT_NE(first.Group(), nullptr);
    EXPECT_EQ(first.Group(), second.Group()) << "neighbours of one kind share one group";
    EXPECT_EQ(first.Group()->MemberCount(), 2u);
    EXPECT_EQ(first.Group()->SpawnedParts().size(), 1u) << "one bridge between the two cells";

    // Harvest until the first level-up; each harvest is booked at the tap and shown as its items arrive.
    const std::string normal = entry.landData->ResourceData()->ID();
    const std::string rare = entry.landData->RareResourceData()->ID();
    auto produced = [&] { return Stock().GetResourceCountById(normal) + Stock().GetResourceCountById(rare); };
    auto shown = [&] { return Stock().ShownResourceCount(normal) + Stock().ShownResourceCount(rare); };
    std::int32_t expectedXp = 0;
    int harvests = 0;
    auto* popup = Hud().LevelUpPopup();
    while (Experience().CurrentLevel() == 0 && harvests < 10) {
        Seconds(entry.landData->ProductionTime() + 0.3);
        ASSERT_TRUE(first.Group()->CanHarvest()) << "harvest " << harvests;
        const int before = produced();
        const std::int32_t normalBefore = Stock().GetResourceCountById(normal);
        Tap(ScreenOfTile(2, 2));
        EXPECT_FALSE(first.Group()->CanHarvest());
        ASSERT_EQ(produced(), before + 2) << "one item per member, productivity 1, booked at the tap";
        EXPECT_EQ(shown(), before) << "nothing is shown while the items fly";
        Seconds(1.5);
        EXPECT_EQ(shown(), before + 2);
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

    // The reward was booked with the level; the popup's claim button closes it, and the reward flies to the
    // money counter, which counts it as it arrives.
    const std::int64_t moneyBefore = CurrentFarm().ShownMoney();
    const std::int64_t reward = Experience().Levels()[1].moneyReward;
    ASSERT_GT(reward, 0);
    EXPECT_EQ(CurrentFarm().Money(), moneyBefore + reward);
    platform::Button* claim = LevelUpCloseButton();
    ASSERT_NE(claim, nullptr);
    Tap(ScreenOf(*claim));
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(UIManager::Instance()->MoneyItem()->Count(), moneyBefore) << "shown once the money has flown";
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
        Pull(land, x, 4);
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
    StartWith(TutorialDone());
    const std::string land = Content().levels.front().unlocks;
    Pull(land, 2, 2);
    Validate(6, 6);
    TapRotate(Pull(land, 3, 2));
    Validate(6, 6);
    Pull(land, 2, 5);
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
