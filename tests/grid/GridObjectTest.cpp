/*
 * Checks a single piece through its life: press, lift, drop, rotation, validation, saving and
 * release to the pool, plus the tutorial steps it triggers. Input is simulated over time, so the
 * waits matter: a hold of 0.5 s lifts a piece, releasing it leaves it selected, and a tap on empty
 * ground validates it. A valid place then registers a new piece or moves a placed one. Otherwise a
 * new piece goes back to the pool and a placed one returns to its last tile, so the last placement
 * is kept while the piece is being moved.
 */
#include "GridTestScene.h"

#include "core/SaveManager.h"
#include "grid/Block.h"
#include "onboarding/Onboarding.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <gtest/gtest.h>

#include <algorithm>

using Agrimo::GameState;
using Agrimo::State;
using Agrimo::Type;
using gridtest::Scene;
using gridtest::TestPiece;

namespace {

// A piece dragged out of the inventory bar and dropped over tile (x, y): spawned at height 2 under the
// finger, following it while it is held, snapped and selected on release.
TestPiece& DropNewPiece(Scene& s, const platform::TemplateRef& tmpl, int x, int y) {
    const glm::vec3 at = s.T(x, y).GetTileCenter();
    auto* piece = dynamic_cast<TestPiece*>(s.spawner->SpawnObject(tmpl, {at.x, 2.f, at.z}));
    // EXPECT, not ASSERT: a fatal assertion needs a function returning void, and this one returns
    // the piece.
    EXPECT_NE(piece, nullptr);
    piece->StartFromInventory();
    s.input->Press(0, s.ScreenOfTile(x, y));
    // Several frames are run so that the piece has time to follow the finger before it is let go.
    s.Frames(20);
    s.input->Release(0);
    s.Seconds(0.3);  // the snap
    return *piece;
}

// A short tap on empty ground validates the selected piece; then the placement move.
void TapGround(Scene& s) {
    // The point lies far outside the grid, so the tap hits neither a tile nor a piece.
    s.input->Tap(s.ScreenOf({-20.f, 0.f, -20.f}));
    s.Seconds(0.5);
}

glm::vec4 MarkerColour(const Agrimo::GridManager::Tile& tile) {
    platform::MaterialPropertyBlock block;
    // The colour is read from the renderer's property block, where the marker's own value is set,
    // not from its material.
    tile.Visual()->mesh->GetPropertyBlock(block);
    return block.GetColor(Agrimo::TileVisual::Emission());
}

}  // namespace

// The length of the press selects one of three results: a short press is a tap, a middle one does
// nothing, and one past 0.5 s starts a drag. The lifted piece ends as selected, not placed, since
// letting go does not validate it.
TEST(GridObject_Press, LengthDecidesBetweenTapNothingAndLift) {
    struct Case {
        double seconds;
        int taps;
        State state;
    };
    const Case cases[] = {
        {0.08, 1, State::Placed},
        {0.3, 0, State::Placed},
        {0.56, 0, State::Selected},  // lifted at 0.5 s, then dropped back on release
    };
    for (const Case& c : cases) {
        Scene s;
        TestPiece& piece = s.Restore(Type::Wheat, 3, 3);
        s.PressTile(3, 3, c.seconds);
        EXPECT_EQ(piece.taps, c.taps) << c.seconds;
        EXPECT_EQ(piece.State(), c.state) << c.seconds;
        EXPECT_EQ(piece.beginDrags, c.state == State::Selected ? 1 : 0) << c.seconds;
        EXPECT_FALSE(piece.IsTouching());
    }
}

TEST(GridObject_Press, HoldLiftsThePieceOffItsTilesButKeepsItRegistered) {
    Scene s;
    TestPiece& piece = s.Restore(Type::Wheat, 3, 3);
    s.input->Press(0, s.ScreenOfTile(3, 3));
    // 0.45 s is just short of the hold time; the further 0.1 s below takes it past 0.5 s.
    s.Seconds(0.45);
    EXPECT_EQ(piece.State(), State::Placed);
    s.Seconds(0.1);
    EXPECT_EQ(piece.State(), State::Dragged);
    EXPECT_EQ(s.T(3, 3).GridObject(), nullptr) << "the units left their tile";
    // The piece remembers its last tile although that tile no longer points to it. A failed drop
    // and a save during the drag both go back to this placement.
    EXPECT_EQ(piece.CurrentTile(), &s.T(3, 3));
    EXPECT_TRUE(s.grid->PlacedObjects().Contains(platform::Handle<Agrimo::GridObject>(&piece)));
    EXPECT_EQ(s.game->CurrentState(), GameState::Selection);
    EXPECT_TRUE(s.gridLines->ActiveSelf());
}

TEST(GridObject_Press, QuickSlideOffThePieceIsATap) {
    Scene s;
    TestPiece& piece = s.Restore(Type::Wheat, 3, 3);
    s.input->Press(0, s.ScreenOfTile(3, 3));
    s.Frames(2);
    s.input->MoveTo(0, s.ScreenOfTile(6, 6));
    s.Frames(2);
    // The tap is counted when the finger leaves the piece, before any release. The longer hold and
    // the release that follow must neither lift the piece nor count a second tap.
    EXPECT_EQ(piece.taps, 1);
    EXPECT_FALSE(piece.IsTouching());
    s.Seconds(0.6);
    s.input->Release(0);
    s.Frames(2);
    EXPECT_EQ(piece.taps, 1);
    EXPECT_EQ(piece.State(), State::Placed);
}

TEST(GridObject_Drop, NewPieceValidatedOnFreeTilesIsRegisteredThere) {
    Scene s;
    TestPiece& piece = DropNewPiece(s, s.wheat, 5, 2);
    EXPECT_EQ(piece.State(), State::Selected);
    EXPECT_EQ(s.game->CurrentState(), GameState::Selection);
    // Snapped one unit above the tile, its marker in the valid colour.
    const glm::vec3 centre = s.T(5, 2).GetTileCenter();
    EXPECT_NEAR(glm::distance(piece.GetTransform().Position(), centre + glm::vec3(0.f, 1.f, 0.f)), 0.f, 1e-4f);
    EXPECT_TRUE(s.T(5, 2).Visual()->GetSceneObject().ActiveSelf());
    EXPECT_EQ(MarkerColour(s.T(5, 2)), glm::vec4(0.f, 1.f, 0.f, 1.f));

    TapGround(s);
    // The tap ends the selection: only now is the piece registered, given its tile and put under
    // the grid's parent object.
    EXPECT_EQ(s.game->CurrentState(), GameState::Gameplay);
    EXPECT_EQ(piece.State(), State::Placed);
    EXPECT_EQ(piece.endDrags, 1);
    EXPECT_EQ(s.T(5, 2).GridObject(), &piece);
    EXPECT_EQ(piece.CurrentTile(), &s.T(5, 2));
    EXPECT_EQ(s.grid->PlacedObjects().size(), 1u);
    // A placed piece rests 0.5 above the tile centre, while a selected one floats at 1.
    EXPECT_NEAR(glm::distance(piece.GetLatestPosition(), centre + glm::vec3(0.f, 0.5f, 0.f)), 0.f, 1e-4f);
    EXPECT_FALSE(s.T(5, 2).Visual()->GetSceneObject().ActiveSelf()) << "markers hidden once placed";
    EXPECT_EQ(piece.GetSceneObject().Parent(), &s.grid->ObjectsParent()->Owner());
}

TEST(GridObject_Drop, InvalidPlacesSendTheNewPieceBackToThePool) {
    struct Case {
        const char* what;
        int x, y;
    };
    // The cow has two cells, the second at +x when not rotated. Dropped on (7, 5), that cell would
    // be at x = 8, past the last column.
    const Case cases[] = {{"occupied", 4, 4}, {"locked", 1, 1}, {"second unit beyond the edge", 7, 5}};
    for (const Case& c : cases) {
        Scene s;
        s.Restore(Type::Wheat, 4, 4);
        // A block on a tile locks it, so (1, 1) is refused although no piece stands there.
        auto& block = s.engine.CreateObject("Block").AddComponent<Agrimo::Block>();
        s.T(1, 1).SetBlock(platform::Handle<Agrimo::Block>(&block));

        TestPiece& piece = DropNewPiece(s, s.cow, c.x, c.y);
        if (c.x != 7) {
            EXPECT_EQ(MarkerColour(s.T(c.x, c.y)), glm::vec4(1.f, 0.f, 0.f, 1.f)) << c.what;
        }
        TapGround(s);
        auto& pool = s.engine.GetService<platform::ObjectPool>();
        EXPECT_EQ(pool.StateOf(piece.GetSceneObject()), platform::PoolState::Released) << c.what;
        EXPECT_EQ(piece.State(), State::Inventory) << c.what;
        // The one registered piece is the wheat restored above; the refused cow was never added.
        EXPECT_EQ(s.grid->PlacedObjects().size(), 1u) << c.what;
        EXPECT_EQ(s.game->CurrentState(), GameState::Gameplay) << c.what;
        EXPECT_NE(s.T(c.x, c.y).GridObject(), &piece) << c.what;
    }
}

TEST(GridObject_Drop, DropOffTheGridFloatsUntilValidationSendsItAway) {
    Scene s;
    auto* piece = dynamic_cast<TestPiece*>(s.spawner->SpawnObject(s.wheat, {-9.f, 2.f, -9.f}));
    ASSERT_NE(piece, nullptr);
    piece->StartFromInventory();
    s.input->Press(0, s.ScreenOf({-9.f, 0.f, -9.f}));
    s.Frames(20);
    s.input->Release(0);
    s.Frames(1);
    // Taken one frame after the release, so a snap during the following 0.3 s would show up as a
    // changed position.
    const glm::vec3 dropped = piece->GetTransform().Position();
    s.Seconds(0.3);
    EXPECT_EQ(piece->State(), State::Selected);
    EXPECT_EQ(piece->GetTransform().Position(), dropped) << "no tile below: no snap";
    TapGround(s);
    EXPECT_EQ(s.engine.GetService<platform::ObjectPool>().StateOf(piece->GetSceneObject()),
              platform::PoolState::Released);
}

TEST(GridObject_Drop, PlacedPieceDroppedOnAnOccupiedTileFliesBack) {
    Scene s;
    s.Restore(Type::Wheat, 6, 6);
    TestPiece& piece = s.Restore(Type::Wheat, 2, 2, 90.f);
    // The target of the flight back: position and rotation of the last completed placement, here
    // turned by 90 degrees.
    const glm::vec3 home = piece.GetLatestPosition();

    s.input->Press(0, s.ScreenOfTile(2, 2));
    s.Seconds(0.6);
    s.input->MoveTo(0, s.ScreenOfTile(6, 6));
    s.Frames(20);
    s.input->Release(0);
    s.Seconds(0.3);
    EXPECT_EQ(piece.State(), State::Selected);
    // The old tile stays free while the piece is selected; it is occupied again only after the
    // refused validation.
    EXPECT_EQ(s.T(2, 2).GridObject(), nullptr);
    TapGround(s);

    EXPECT_EQ(piece.State(), State::Placed);
    EXPECT_NEAR(glm::distance(piece.GetTransform().Position(), home), 0.f, 1e-4f);
    EXPECT_EQ(s.T(2, 2).GridObject(), &piece);
    EXPECT_NE(s.T(6, 6).GridObject(), &piece);
    EXPECT_FLOAT_EQ(piece.LatestRotation().y, 90.f);
    EXPECT_EQ(s.grid->PlacedObjects().size(), 2u);
}

TEST(GridObject_Drop, MovedPieceTakesItsNewTilesAndFreesTheOldOnes) {
    Scene s;
    TestPiece& piece = s.Restore(Type::Cow, 2, 2);
    ASSERT_EQ(s.T(3, 2).GridObject(), &piece);
    s.input->Press(0, s.ScreenOfTile(2, 2));
    s.Seconds(0.6);
    s.input->MoveTo(0, s.ScreenOfTile(4, 6));
    // Both cells move: at 0 degrees the cow covers its tile and the next one at +x, so (2, 2) and
    // (3, 2) become (4, 6) and (5, 6).
    s.Frames(20);
    s.input->Release(0);
    s.Seconds(0.3);
    TapGround(s);
    EXPECT_EQ(s.T(4, 6).GridObject(), &piece);
    EXPECT_EQ(s.T(5, 6).GridObject(), &piece);
    EXPECT_EQ(s.T(2, 2).GridObject(), nullptr);
    EXPECT_EQ(s.T(3, 2).GridObject(), nullptr);
    EXPECT_EQ(piece.CurrentTile(), &s.T(4, 6));
}

TEST(GridObject_Rotate, FourQuarterTurnsReach360AndTheSecondUnitFollows) {
    Scene s;
    TestPiece& piece = DropNewPiece(s, s.cow, 3, 3);
    for (int i = 0; i < 4; ++i) {
        piece.Rotate();
        // Each turn gets time to finish before the next one starts.
        s.Seconds(0.3);
    }
    EXPECT_EQ(piece.rotations, (std::vector<float>{0.f, 90.f, 180.f, 270.f, 360.f}));  // 0 from the reset
    // The running angle goes on to 360 instead of wrapping to 0.
    EXPECT_FLOAT_EQ(piece.CurrentRotation().y, 360.f);
    EXPECT_FLOAT_EQ(piece.LatestRotation().y, 0.f) << "changes only when a move completes";

    piece.Rotate();  // 90: +x turns into -z, so the second unit lies over (3, 2)
    s.Seconds(0.3);
    TapGround(s);
    EXPECT_EQ(s.T(3, 3).GridObject(), &piece);
    EXPECT_EQ(s.T(3, 2).GridObject(), &piece);
    // After five turns, 450 degrees in total, the completed placement stores the equal angle of
    // 90.
    EXPECT_NEAR(piece.LatestRotation().y, 90.f, 1e-3f);
}

TEST(GridObject_Save, DraggedPieceIsSavedAtItsLastPlacement) {
    Scene s;
    // Saving works only after a load, so the empty data is loaded first.
    s.grid->LoadData(s.data);
    TestPiece& piece = s.Restore(Type::Wheat, 2, 3, 180.f);
    s.input->Press(0, s.ScreenOfTile(2, 3));
    s.Seconds(0.6);
    s.input->MoveTo(0, s.ScreenOfTile(6, 6));
    s.Frames(10);
    ASSERT_EQ(piece.State(), State::Dragged);
    // Turned as well as moved, so the save could go wrong in position or rotation; both must come
    // from the last placement, (2, 3) at 180 degrees.
    piece.Rotate();
    s.grid->SaveGrid();
    ASSERT_EQ(s.data.GridObjectDatas.size(), 1u);
    EXPECT_TRUE(s.data.GridObjectDatas[0].CompareTo(2, 3));
    EXPECT_FLOAT_EQ(s.data.GridObjectDatas[0].YRotation, 180.f);
}

TEST(GridObject_Release, FreesTheTilesAndUnregisters) {
    Scene s;
    TestPiece& piece = s.Restore(Type::Cow, 5, 5);
    ASSERT_EQ(s.T(6, 5).GridObject(), &piece);
    // Released straight through the pool, not through the grid, so the piece itself has to free
    // both its tiles and leave the register.
    s.engine.GetService<platform::ObjectPool>().Release(piece.GetSceneObject());
    EXPECT_EQ(s.T(5, 5).GridObject(), nullptr);
    EXPECT_EQ(s.T(6, 5).GridObject(), nullptr);
    EXPECT_TRUE(s.grid->PlacedObjects().empty());
    EXPECT_EQ(piece.State(), State::Inventory);
    // The last position is reset to a point far away, so a reused piece does not carry its old
    // placement over.
    EXPECT_LT(piece.GetLatestPosition().x, -10000.f);
}

TEST(SpawnManager_Spawn, InventoryPieceStartsAtHeightTwoAlreadyDragged) {
    Scene s;
    int spawned = 0;
    s.spawner->ObjectSpawned.Subscribe([&] { ++spawned; });
    auto* piece = dynamic_cast<TestPiece*>(s.spawner->SpawnObject(s.wheat, {1.f, 2.f, -1.f}));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(piece->GetTransform().Position(), glm::vec3(1.f, 2.f, -1.f));
    // No parent yet: a piece comes under the grid's objects only when it is placed.
    EXPECT_EQ(piece->GetSceneObject().Parent(), nullptr);
    piece->StartFromInventory();
    EXPECT_EQ(piece->State(), State::Dragged);
    EXPECT_EQ(s.inputManager->CurrentSelectedDiorama(), piece);
    EXPECT_EQ(s.game->CurrentState(), GameState::Selection);
}

// A drop on a valid place advances the first step at once, before validation, and the completed
// move advances the second: 0 to 1, then 1 to 2. A drop on an occupied tile advances neither.
TEST(GridObject_Tutorial, DropOnAValidPlaceThenCompletedMoveAdvanceTheFirstTwoSteps) {
    struct Case {
        int fromStep;
        int occupiedX;  // a piece already standing there; -1: none
        int afterDrop;
        int afterValidation;
    };
    const Case cases[] = {
        {Agrimo::Onboarding::ShowDragLand, -1, 1, 2},
        {Agrimo::Onboarding::ShowDragLand, 4, 0, 0},  // dropped on an occupied tile: no step
        {Agrimo::Onboarding::ShowTapToSpeed, -1, 2, 2},
    };
    for (const Case& c : cases) {
        Scene s;
        auto& tutorial = s.engine.CreateObject("Tutorial").AddComponent<Agrimo::Onboarding>();
        std::vector<int> started;
        tutorial.OnBoardingStepStarted.Subscribe([&](int step) { started.push_back(step); });
        // The step is set before any piece is dropped, so each case starts from its own step
        // whatever the previous one left in the save.
        tutorial.SetCurrentStep(c.fromStep);
        if (c.occupiedX >= 0) s.Restore(Type::Wheat, c.occupiedX, 4);
        DropNewPiece(s, s.wheat, 4, 4);
        EXPECT_EQ(tutorial.GetCurrentStep(), c.afterDrop) << c.fromStep << " " << c.occupiedX;
        TapGround(s);
        EXPECT_EQ(tutorial.GetCurrentStep(), c.afterValidation) << c.fromStep << " " << c.occupiedX;
        // The tutorial also replays its saved step when it starts; only the advances are counted here.
        const auto advances = std::count_if(started.begin(), started.end(), [&](int step) { return step > c.fromStep; });
        EXPECT_EQ(advances, c.afterValidation - c.fromStep);
    }
    // The save container is static and outlives the scenes, so the step is put back to 0 for tests
    // that run later.
    Corvel::SaveManager::saveContainer.progression.onBoardingStep = 0;
}
