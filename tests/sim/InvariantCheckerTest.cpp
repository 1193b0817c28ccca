// The simulator's checker on the real scene: silent on a sound farm, and it names a tile held by two pieces
// and a group split in two.
#include "sim/InvariantChecker.h"

#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "content/ShippedContent.h"
#include "core/Farm.h"
#include "core/SaveContainer.h"
#include "core/SaveManager.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroup.h"
#include "grid/GridManager.h"
#include "onboarding/Onboarding.h"

#include "platform/core/Engine.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Agrimo;

namespace {

const GameContent& Content() { return Agrimo::test::ShippedContent(); }

// A farm after the tutorial with two honey lands side by side and a third one apart.
struct Checker : ::testing::Test {
    // Owns the whole scene. The helpers below reach it through Farm::Current(), so they can be
    // used only between SetUp and TearDown.
    std::unique_ptr<platform::Engine> engine;

    // The save is put in the store before the scene is built, so the farm comes up with these
    // pieces already on it.
    void SetUp() override {
        Corvel::SaveContainer save;
        save.appVersion = std::string(Corvel::SaveManager::SupportedVersion);
        save.progression.onBoardingStep = Onboarding::OnBoardingCompleted;
        // One entry for each farm in the content. The next statement writes to entry 0, so the
        // content must hold at least one farm.
        save.progression.farmsData.resize(Content().farms.size());
        // Columns 2 and 3 of row 2 touch, so those two lands can join. (5, 4) is two columns and
        // two rows away from (3, 2) and touches neither.
        save.progression.farmsData[0].gridData.GridObjectDatas = {
            {2, 2, 0.f, Type::Honey}, {3, 2, 0.f, Type::Honey}, {5, 4, 0.f, Type::Honey}};
        platform::KeyValueStore::Values values;
        values[std::string(Corvel::SaveManager::PlayerPrefKey)] = save.ToText();
        engine = std::make_unique<platform::Engine>(std::make_unique<platform::ManualClock>(), 3);
        engine->GetService<platform::StorageService>().SetStore(std::make_unique<platform::MemoryKeyValueStore>(values));
        GameScene::Build(*engine, Content());
        // At 30 steps a second this is 90 frames, run before a test looks at tiles or groups.
        engine->StepSeconds(3.0, 1.0 / 30);
    }
    void TearDown() override { engine.reset(); }

    GridManager& Grid() { return *Farm::Current()->GetGridManager(); }
    // Null when the tile is empty or holds something other than a Diorama. The tile itself is not
    // checked, so x and y must lie on the grid.
    Diorama* PieceOn(int x, int y) { return dynamic_cast<Diorama*>(Grid().TileAt(x, y)->GridObject()); }
};

}  // namespace

TEST_F(Checker, IsSilentOnASoundFarm) {
    Sim::InvariantChecker checker(*engine);
    ASSERT_NE(PieceOn(2, 2), nullptr);
    ASSERT_NE(PieceOn(5, 4), nullptr);
    EXPECT_EQ(PieceOn(2, 2)->Group(), PieceOn(3, 2)->Group());
    EXPECT_EQ(checker.Check(), std::nullopt);
}

TEST_F(Checker, ReportsATileHeldByTwoPieces) {
    Sim::InvariantChecker checker(*engine);
    Diorama* apart = PieceOn(5, 4);
    ASSERT_NE(apart, nullptr);
    // Puts the piece from (5, 4) on the tile of another piece without moving either, so (2, 2) now
    // names a piece that was placed elsewhere.
    Grid().TileAt(2, 2)->SetGridObject(platform::Handle<GridObject>(apart));
    const auto broken = checker.Check();
    ASSERT_TRUE(broken.has_value());
    EXPECT_NE(broken->find("(2, 2)"), std::string::npos) << *broken;
}

TEST_F(Checker, ReportsASplitGroup) {
    Sim::InvariantChecker checker(*engine);
    Diorama* apart = PieceOn(5, 4);
    DioramaGroup* pair = PieceOn(2, 2)->Group();
    ASSERT_NE(apart, nullptr);
    ASSERT_NE(pair, nullptr);
    // Adds the far piece straight to the group, without any move on the grid. The group then
    // counts 3 members, while a walk from neighbour to neighbour still finds 2.
    pair->AddDioramas({apart});
    // The group check is run alone, so the message cannot come from another rule.
    const auto broken = checker.CheckGroups();
    ASSERT_TRUE(broken.has_value());
    // The pair is reached from its first piece, the piece added apart is not.
    EXPECT_NE(broken->find("with 3 pieces is split (2 reached from its first piece)"), std::string::npos)
        << *broken;
}

TEST_F(Checker, SampledChecksSeeABrokenTileByTheNextWholeCheckAndNegativeMoneyAtOnce) {
    // With an interval of 4 the tile is broken after frame 1, passes unseen in frames 2 and 3, and
    // is reported in frame 4.
    Sim::InvariantChecker checker(*engine, 4);
    EXPECT_EQ(checker.CheckFrame(), std::nullopt);
    Diorama* apart = PieceOn(5, 4);
    ASSERT_NE(apart, nullptr);
    Grid().TileAt(2, 2)->SetGridObject(platform::Handle<GridObject>(apart));
    EXPECT_EQ(checker.CheckFrame(), std::nullopt) << "frame 2: cheap checks only";
    EXPECT_EQ(checker.CheckFrame(), std::nullopt) << "frame 3: cheap checks only";
    const auto broken = checker.CheckFrame();
    ASSERT_TRUE(broken.has_value()) << "frame 4 runs the whole set";
    EXPECT_NE(broken->find("(2, 2)"), std::string::npos) << *broken;
    // Frames with cheap checks count as well: four calls, four frames.
    EXPECT_EQ(checker.FramesChecked(), 4);

    // Written straight into the save data, past Farm::SetMoney. The tile is still broken here, yet
    // the message must be about money.
    Corvel::SaveManager::saveContainer.progression.farmsData[0].money = -1;
    const auto money = checker.CheckFrame();
    ASSERT_TRUE(money.has_value()) << "frame 5: money is checked every frame";
    EXPECT_NE(money->find("negative money"), std::string::npos) << *money;
}
