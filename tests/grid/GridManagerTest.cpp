/*
 * Checks the grid itself: tile layout and neighbours, the square test, the line overlay, saving
 * and loading, clearing, and the register of placed pieces. Each test works on its own scene, 8 by
 * 8 unless a size is given. Pieces get onto the grid through Restore() or through LoadData(),
 * after which the tests let a short time pass before looking at tiles. SaveGrid() writes into the
 * data given to LoadData(), so a load has to come first, even with empty data.
 */
#include "GridTestScene.h"

#include "platform/log/Log.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using Agrimo::GameState;
using Agrimo::GridManager;
using Agrimo::Type;
using gridtest::Scene;
using gridtest::TestPiece;

namespace {

// Accepts any range of tile pointers and keeps its order, so the comparisons check order as well
// as content.
template <class Tiles>
std::vector<std::pair<int, int>> Coords(const Tiles& tiles) {
    std::vector<std::pair<int, int>> out;
    for (auto* t : tiles) out.emplace_back(t->X(), t->Y());
    return out;
}

}  // namespace

// The order is +x, +y, -x, -y, and neighbours outside the grid are left out without a placeholder.
// At (0, 5) the -x neighbour is missing, which gives (1, 5), (0, 6), (0, 4).
TEST(GridManager_Tiles, NeighboursComeInsideTheGridInFixedOrder) {
    Scene s;
    using V = std::vector<std::pair<int, int>>;
    struct Case {
        int x, y;
        V expected;
    };
    const Case cases[] = {
        {0, 0, V{{1, 0}, {0, 1}}},
        {7, 7, V{{6, 7}, {7, 6}}},
        {3, 0, V{{4, 0}, {3, 1}, {2, 0}}},
        {0, 5, V{{1, 5}, {0, 6}, {0, 4}}},
        {3, 3, V{{4, 3}, {3, 4}, {2, 3}, {3, 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Coords(s.grid->GetAdjacentTiles(s.T(c.x, c.y))), c.expected) << c.x << ", " << c.y;
    }
}

TEST(GridManager_Tiles, GeometryNamesAndLayer) {
    // 7 columns of size 1: x from -3 to 4; more rows than columns reach further along +z (z from -3 to 6).
    Scene s(7, 9);
    EXPECT_EQ(s.T(3, 0).GetSceneObject().Name(), "X:3, Y:0");
    EXPECT_EQ(s.T(3, 0).GetSceneObject().Layer(), s.engine.Layers().IndexOf("Tile"));
    const platform::Bounds first = s.T(0, 0).Collider()->WorldBounds();
    const platform::Bounds last = s.T(6, 8).Collider()->WorldBounds();
    EXPECT_EQ(first.min, glm::vec3(-3.f, 0.f, -3.f));
    EXPECT_EQ(last.max, glm::vec3(4.f, 0.f, 6.f));
    // Centres lie half a tile inside: x = -3 + 2 + 0.5 = -0.5 and z = -3 + 5 + 0.5 = 2.5.
    EXPECT_EQ(s.T(2, 5).GetTileCenter(), glm::vec3(-0.5f, 0.f, 2.5f));

    // The quad faces up and its hover marker sits 0.1 above its centre, hidden.
    const auto& mesh = *s.T(0, 0).Renderer()->mesh;
    ASSERT_EQ(mesh.Normals().size(), 4u);
    EXPECT_GT(mesh.Normals()[0].y, 0.99f);
    EXPECT_FALSE(s.T(0, 0).Renderer()->castShadows);
    auto* marker = s.T(2, 5).Visual();
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->GetSceneObject().ActiveSelf());
    EXPECT_EQ(marker->GetTransform().Position(), glm::vec3(-0.5f, 0.1f, 2.5f));
    EXPECT_EQ(&s.grid->GetTileAt({2, 5}), &s.T(2, 5).GetTransform());
    // Columns run from 0 to 6, so 7 is outside; the lookup then returns null, and callers must
    // check for it.
    EXPECT_EQ(s.grid->TileAt(7, 0), nullptr);
}

TEST(GridManager_Square, NeedsThreeOtherTilesOfTheSameGroup) {
    Scene s;
    // Pieces outside any group: the square test then asks for "no group" on the other three tiles.
    s.Restore(Type::Wheat, 3, 4);
    s.Restore(Type::Wheat, 4, 3);
    std::vector<GridManager::Tile*> tiles;
    // The list is filled even when the answer is no: it holds the corner tile and those of the
    // other three that matched.
    EXPECT_FALSE(s.grid->CanHaveASquare(nullptr, s.T(3, 3), tiles)) << "(4, 4) is empty";
    EXPECT_EQ(Coords(tiles), (std::vector<std::pair<int, int>>{{3, 3}, {4, 3}, {3, 4}}));

    s.Restore(Type::Wheat, 4, 4);
    // The same vector is passed again without clearing and ends with 4 entries, not 7, so the call
    // starts the list afresh. The corner (3, 3) holds no piece and still counts.
    EXPECT_TRUE(s.grid->CanHaveASquare(nullptr, s.T(3, 3), tiles)) << "the corner tile itself is never tested";
    EXPECT_EQ(tiles.size(), 4u);

    s.Restore(Type::Wheat, 7, 3);
    s.Restore(Type::Wheat, 7, 4);
    EXPECT_FALSE(s.grid->CanHaveASquare(nullptr, s.T(7, 3), tiles)) << "last column";
    // Column 7 has no tiles to its right, so only the corner and the tile above it can be
    // collected.
    EXPECT_EQ(Coords(tiles), (std::vector<std::pair<int, int>>{{7, 3}, {7, 4}}));
    EXPECT_FALSE(s.grid->CanHaveASquare(nullptr, s.T(2, 7), tiles)) << "last row";
}

TEST(GridManager_Overlay, FollowsSelectionAndGameplayOnly) {
    Scene s;
    EXPECT_FALSE(s.gridLines->ActiveSelf());
    s.game->SetCurrentState(GameState::Selection);
    EXPECT_TRUE(s.gridLines->ActiveSelf());
    // Truck appears twice because it keeps what was there: lines shown after Selection stay shown,
    // and lines hidden after Gameplay stay hidden.
    s.game->SetCurrentState(GameState::Truck);
    EXPECT_TRUE(s.gridLines->ActiveSelf());
    s.game->SetCurrentState(GameState::Gameplay);
    EXPECT_FALSE(s.gridLines->ActiveSelf());
    s.game->SetCurrentState(GameState::Truck);
    EXPECT_FALSE(s.gridLines->ActiveSelf());
}

TEST(GridManager_Save, RoundTripRestoresTilesAndRotations) {
    Agrimo::GridData saved;
    {
        Scene s;
        // Loading the empty data first tells the grid where to write; without it SaveGrid() would
        // do nothing.
        s.grid->LoadData(s.data);
        s.Restore(Type::Wheat, 2, 3, 90.f);
        s.Restore(Type::Cow, 4, 1, 180.f);
        s.grid->SaveGrid();
        saved = s.data;
    }
    ASSERT_EQ(saved.GridObjectDatas.size(), 2u);
    // Sorted so that the checks do not depend on the order in which pieces are saved.
    std::sort(saved.GridObjectDatas.begin(), saved.GridObjectDatas.end(),
              [](const auto& a, const auto& b) { return a.X < b.X; });
    EXPECT_TRUE(saved.GridObjectDatas[0].CompareTo(2, 3));
    EXPECT_FLOAT_EQ(saved.GridObjectDatas[0].YRotation, 90.f);
    EXPECT_EQ(saved.GridObjectDatas[0].Type, Type::Wheat);
    EXPECT_TRUE(saved.GridObjectDatas[1].CompareTo(4, 1));
    EXPECT_FLOAT_EQ(saved.GridObjectDatas[1].YRotation, 180.f);
    EXPECT_EQ(saved.GridObjectDatas[1].Type, Type::Cow);

    Scene s;
    s.data = saved;
    s.grid->LoadData(s.data);
    s.Seconds(0.2);
    ASSERT_EQ(s.grid->PlacedObjects().size(), 2u);
    // The cow spans two cells: at 180 degrees its second unit lies on (3, 1).
    EXPECT_EQ(s.T(3, 1).GridObject(), s.T(4, 1).GridObject());
    EXPECT_NE(s.T(4, 1).GridObject(), nullptr);
    EXPECT_FLOAT_EQ(s.T(4, 1).GridObject()->LatestRotation().y, 180.f);
    EXPECT_FLOAT_EQ(s.T(2, 3).GridObject()->LatestRotation().y, 90.f);
    EXPECT_EQ(s.T(2, 3).GridObject()->State(), Agrimo::State::Placed);
    EXPECT_EQ(s.T(2, 3).GridObject()->GetSceneObject().Parent(), &s.grid->ObjectsParent()->Owner());
    s.grid->SaveGrid();
    // Saving replaces the loaded records rather than adding to them, so there are still two and
    // not four.
    EXPECT_EQ(s.data.GridObjectDatas.size(), 2u);
}

TEST(GridManager_Save, RecordsOutsideTheGridOrWithoutTemplateAreSkippedWithAWarning) {
    Scene s;
    // Of the four records only (1, 1) is usable: column 8 and row -1 are outside the 8 by 8 grid,
    // and Honey has no template in this scene.
    s.data.GridObjectDatas = {{1, 1, 0.f, Type::Wheat}, {8, 0, 0.f, Type::Wheat}, {0, -1, 0.f, Type::Wheat},
                              {2, 2, 0.f, Type::Honey}};
    int spawned = 0;
    s.spawner->ObjectSpawned.Subscribe([&] { ++spawned; });
    platform::LogCapture log;
    s.grid->LoadData(s.data);
    s.Seconds(0.2);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "outside"));
    EXPECT_EQ(s.T(2, 2).GridObject(), nullptr);
    // The records are rewritten from the pieces that are placed, so those skipped at load are gone
    // from the data after a save.
    s.grid->SaveGrid();
    ASSERT_EQ(s.data.GridObjectDatas.size(), 1u);
    EXPECT_TRUE(s.data.GridObjectDatas[0].CompareTo(1, 1));
}

TEST(GridManager_Save, SaveBeforeLoadDoesNothing) {
    Scene s;
    // A piece stands on the grid, yet the save must leave the existing record alone as long as no
    // data has been loaded.
    s.Restore(Type::Wheat, 1, 1);
    s.data.GridObjectDatas = {{5, 5, 0.f, Type::Cow}};
    s.grid->SaveGrid();
    ASSERT_EQ(s.data.GridObjectDatas.size(), 1u);
    EXPECT_TRUE(s.data.GridObjectDatas[0].CompareTo(5, 5));
}

TEST(GridManager_Clear, ReleasesEveryPieceAndThePoolReusesThem) {
    Scene s;
    s.data.GridObjectDatas = {{1, 1, 0.f, Type::Wheat}, {3, 1, 0.f, Type::Wheat}};
    s.grid->LoadData(s.data);
    s.Seconds(0.2);
    auto& pool = s.engine.GetService<platform::ObjectPool>();
    ASSERT_EQ(s.grid->PlacedObjects().size(), 2u) << "two records of one kind are two pieces";
    EXPECT_EQ(pool.InUseCount(s.wheat), 2u);

    // Clearing empties the tiles, the register and the scene, but not the saved records, so the
    // same data can be loaded again below.
    s.grid->ClearGrid();
    EXPECT_TRUE(s.grid->PlacedObjects().empty());
    EXPECT_EQ(s.T(1, 1).GridObject(), nullptr);
    EXPECT_EQ(s.T(3, 1).GridObject(), nullptr);
    EXPECT_EQ(pool.ReleasedCount(s.wheat), 2u);

    s.grid->LoadData(s.data);
    s.Seconds(0.2);
    EXPECT_EQ(s.grid->PlacedObjects().size(), 2u);
    EXPECT_EQ(pool.InUseCount(s.wheat), 2u);
    EXPECT_EQ(pool.ReleasedCount(s.wheat), 0u) << "released pieces are handed out again";
}

TEST(GridManager_Register, PlacedKindsFollowRegistrationsUnregistrationsAndClearing) {
    Scene s;
    TestPiece& first = s.Restore(Type::Wheat, 1, 1);
    TestPiece& second = s.Restore(Type::Wheat, 3, 1);
    s.Restore(Type::Cow, 1, 4);
    EXPECT_TRUE(s.grid->HasPlaced(Type::Wheat));
    EXPECT_TRUE(s.grid->HasPlaced(Type::Cow));
    EXPECT_FALSE(s.grid->HasPlaced(Type::Honey));

    // A kind stays placed until its last piece leaves; a second registration of one piece counts once.
    s.grid->RegisterObject(&first);
    // The repeated registration did not raise the count of 2, so this leaves 1 and the kind is
    // still placed; removing the second piece brings it to 0.
    s.grid->UnregisterObject(&first);
    EXPECT_TRUE(s.grid->HasPlaced(Type::Wheat));
    s.grid->UnregisterObject(&second);
    EXPECT_FALSE(s.grid->HasPlaced(Type::Wheat));
    // Had this taken the count to -1, the registration that follows would only bring it back to 0
    // and the kind would seem absent.
    s.grid->UnregisterObject(&second);
    s.grid->RegisterObject(&second);
    EXPECT_TRUE(s.grid->HasPlaced(Type::Wheat)) << "an extra unregistration does not go below none";

    s.grid->ClearGrid();
    EXPECT_FALSE(s.grid->HasPlaced(Type::Wheat));
    EXPECT_FALSE(s.grid->HasPlaced(Type::Cow));
}

TEST(GridManager_Register, ARegistrationChangeSettlesEveryRegisteredPieceThatLeftPlaced) {
    Scene s;
    TestPiece& lifted = s.Restore(Type::Wheat, 3, 3);
    TestPiece& resting = s.Restore(Type::Wheat, 5, 5);
    // Holds for 0.6 s, past the 0.5 s at which a piece is lifted, and releases over the same tile.
    // The piece is then selected but not yet validated.
    auto lift = [&s](int x, int y) {
        s.input->Press(0, s.ScreenOfTile(x, y));
        s.Seconds(0.6);
        s.input->Release(0);
        s.Frames(2);
    };
    // Lifted and let go over the grid: selected, off its tile, still registered.
    lift(3, 3);
    ASSERT_EQ(lifted.State(), Agrimo::State::Selected);
    // Restoring another piece registers it, and that change puts each registered piece that is not
    // placed back into the placed state.
    s.Restore(Type::Wheat, 1, 1);
    EXPECT_EQ(lifted.State(), Agrimo::State::Placed) << "registered pieces are settled with each registration";
    EXPECT_EQ(resting.State(), Agrimo::State::Placed);

    // Lifted again after that settling: the next change settles it again, an unregistration too.
    lift(3, 3);
    ASSERT_EQ(lifted.State(), Agrimo::State::Selected);
    s.grid->UnregisterObject(&resting);
    EXPECT_EQ(lifted.State(), Agrimo::State::Placed);

    // A new piece out of the inventory is dragged but not registered: left alone.
    s.inputManager->SetCurrentSelectedDiorama(nullptr);
    const glm::vec3 at = s.T(6, 1).GetTileCenter();
    // Spawned two units above its tile, as when it comes out of the inventory. Spawning does not
    // register it.
    auto* fresh = dynamic_cast<TestPiece*>(s.spawner->SpawnObject(s.wheat, {at.x, 2.f, at.z}));
    ASSERT_NE(fresh, nullptr);
    fresh->StartFromInventory();
    s.Restore(Type::Wheat, 7, 7);
    EXPECT_EQ(fresh->State(), Agrimo::State::Dragged);
}

TEST(GridManager_Load, EveryRecordOfALargeSaveOccupiesItsTilesSettledAndSavesBackTheSame) {
    Scene s(12, 12);
    // Rows 0 to 9 full of one-cell pieces, one two-cell piece across (4, 11) and (5, 11).
    for (int y = 0; y < 10; ++y) {
        // The angles run through 0, 90, 180 and 270 degrees. A one-cell piece covers the same tile
        // at any of them, so the rows fill without overlaps.
        for (int x = 0; x < 12; ++x) s.data.GridObjectDatas.push_back({x, y, 90.f * ((x + y) % 4), Type::Wheat});
    }
    s.data.GridObjectDatas.push_back({4, 11, 0.f, Type::Cow});
    // A copy, because SaveGrid() rewrites the list and the result is compared with what was
    // loaded.
    const auto saved = s.data.GridObjectDatas;
    s.grid->LoadData(s.data);
    s.Seconds(0.2);

    ASSERT_EQ(s.grid->PlacedObjects().size(), saved.size());
    for (const auto& record : saved) {
        const Agrimo::GridObject* o = s.T(record.X, record.Y).GridObject();
        ASSERT_NE(o, nullptr) << record.X << ", " << record.Y;
        EXPECT_EQ(o->CurrentTile(), &s.T(record.X, record.Y));
        EXPECT_EQ(o->Type(), record.Type);
        EXPECT_EQ(o->State(), Agrimo::State::Placed);
    }
    EXPECT_EQ(s.T(5, 11).GridObject(), s.T(4, 11).GridObject()) << "the second cell of the two-cell piece";
    // Rows 10 and 11 must stay empty apart from the two cells of the cow, which shows that no
    // piece landed on a wrong tile.
    for (int x = 0; x < 12; ++x) {
        if (x != 4 && x != 5) {
            EXPECT_EQ(s.T(x, 11).GridObject(), nullptr) << x;
        }
        EXPECT_EQ(s.T(x, 10).GridObject(), nullptr) << x;
    }
    s.grid->SaveGrid();
    ASSERT_EQ(s.data.GridObjectDatas.size(), saved.size());
    // Compared index by index: the save keeps the order in which the records were loaded.
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const auto& a = s.data.GridObjectDatas[i];
        EXPECT_TRUE(a.CompareTo(saved[i].X, saved[i].Y)) << i;
        EXPECT_EQ(a.Type, saved[i].Type) << i;
        // An angle may come back as an equal turn, so it is brought into 0 to 360 first: -90
        // becomes 270 and 360 becomes 0.
        EXPECT_FLOAT_EQ(std::fmod(a.YRotation + 360.f, 360.f), saved[i].YRotation) << i;
    }
}
