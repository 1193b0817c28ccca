/*
 * Checks how fish ponds join up: which bank pieces a pond cell shows for its neighbours, how a
 * pond looks while carried, and where its fill values go. FishPiece builds a one-cell pond with
 * its bank pieces named and switched on, Pond adds it to the small farm, and Shown reads back the
 * names still active. The tests place ponds at and around (3, 3), step frames so the cells can
 * rebuild, and compare sets of names. The last two read the renderers' values instead.
 */
#include "DioramaTestScene.h"

#include "dioramas/FishLandUnit.h"
#include "dioramas/FishLandVisual.h"
#include "platform/render/ShaderProperty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using dioramatest::Scene;
using dioramatest::TileSize;

namespace {

// A one-cell pond: the full model, a water plane, and below its unit a cell with its water and every bank
// piece, named after what it is (N: straight bank of a side, C: corner, T/R/B/L: extensions of that bank).
// Every bank piece starts active, so that a rebuild that leaves one on shows.
platform::TemplateRef FishPiece(Agrimo::DioramaDataRef* data) {
    return platform::MakeTemplate("FishLand", [data](platform::SceneObject& root) {
        auto& e = root.GetEngine();
        auto& piece = root.AddComponent<Diorama>();
        piece.landData = *data;
        piece.type = Agrimo::Type::Fish;
        auto& rotating = e.CreateObject("Rotate", &root);
        piece.parentOnRotate = rotating.GetHandle();
        piece.parentToChangeLayerOnDrag = rotating.GetHandle();
        auto& unitObject = e.CreateObject("Unit", &rotating);
        unitObject.SetLayer(e.Layers().IndexOf("GridObject"));
        unitObject.AddComponent<platform::BoxCollider>(glm::vec3(0.f), glm::vec3(1.1f, 0.4f, 1.1f));
        auto& gridUnit = unitObject.AddComponent<Agrimo::GridObjectUnit>();
        piece.units.emplace_back(&gridUnit);
        piece.centerUnit = piece.units.front();

        auto& cell = e.CreateObject("Cell", &unitObject);
        auto& land = cell.AddComponent<Agrimo::FishLandUnit>();
        land.unit = platform::Handle<Agrimo::GridObjectUnit>(&gridUnit);
        auto& water = e.CreateObject("Water", &cell);
        land.waterMesh = platform::Handle<platform::MeshRenderer>(
            &water.AddComponent<platform::MeshRenderer>(dioramatest::GroundMesh(0.6f), nullptr));
        // Names each piece by prefix and array index, so cornerBorders[2] becomes C2 and a wrong
        // set in a failed check can be read directly. The arrays differ in size, hence the loop
        // over whatever size is passed.
        auto piecesOf = [&](const char* prefix, auto& array) {
            for (std::size_t i = 0; i < array.size(); ++i) {
                array[i] = e.CreateObject(prefix + std::to_string(i), &cell).GetHandle();
            }
        };
        piecesOf("N", land.normalBorders);
        piecesOf("C", land.cornerBorders);
        piecesOf("T", land.addedTopBorders);
        piecesOf("R", land.addedRightBorders);
        piecesOf("B", land.addedBotBorders);
        piecesOf("L", land.addedLeftBorders);

        auto& ground = e.CreateObject("Ground", &rotating);
        // The base renderer is separate from those of the plane and the water, so a test can tell
        // that the fill does not reach it.
        auto& baseRenderer = ground.AddComponent<platform::MeshRenderer>(dioramatest::GroundMesh(0.6f), nullptr);
        auto& visual = ground.AddComponent<Agrimo::FishLandVisual>();
        visual.mesh = platform::Handle<platform::MeshRenderer>(&baseRenderer);
        visual.parent = platform::Handle<Agrimo::GridObject>(&piece);
        auto& full = e.CreateObject("FullLand", &rotating);
        full.SetActive(false);
        visual.fullLand = full.GetHandle();
        auto& plane = e.CreateObject("Plane", &rotating);
        visual.addedPlanes.emplace_back(
            &plane.AddComponent<platform::MeshRenderer>(dioramatest::GroundMesh(0.6f), nullptr));
        visual.landUnits.emplace_back(&land);
        // The piece holds the visual as a plain GroundAnimation, so its calls reach the pond
        // through the base type.
        piece.meshProgress = platform::Handle<Agrimo::GroundAnimation>(&visual);
    });
}

struct Pond : Scene {
    // The base scene is complete before these members are made, so wheat and rareWheat are ready
    // to serve as the pond's yield. The template below keeps the address of fishLand, which
    // therefore has to live as long as the scene.
    Agrimo::DioramaDataRef fishLand = Land("FishLand", Agrimo::Type::Fish, 20.f, 100, wheat, rareWheat);
    platform::TemplateRef fishPiece = FishPiece(&fishLand);

    Diorama& Fish(int x, int y, float rotation = 0.f) {
        Diorama& d = Place(fishPiece, x, y, rotation);
        // Place returns once this piece is settled; two more frames let the ponds around it take
        // the new neighbour into account.
        Frames(2);
        return d;
    }
    static Agrimo::FishLandUnit& Unit(const Diorama& d) {
        // True also searches inactive objects, which is needed while a pond is carried and its
        // cell is switched off.
        return *d.GetSceneObject().GetComponentInChildren<Agrimo::FishLandUnit>(true);
    }
    static Agrimo::FishLandVisual& Visual(const Diorama& d) {
        return *d.GetSceneObject().GetComponentInChildren<Agrimo::FishLandVisual>(true);
    }
    // The names of the cell's bank pieces that are shown.
    static std::set<std::string> Shown(const Diorama& d) {
        std::set<std::string> out;
        platform::SceneObject& cell = Unit(d).GetSceneObject();
        for (std::size_t i = 0; i < cell.ChildCount(); ++i) {
            const platform::SceneObject& piece = cell.Child(i);
            // ActiveSelf is the piece's own switch, so the result does not change when the whole
            // cell is hidden. The water is a child of the same cell and is left out.
            if (piece.Name() != "Water" && piece.ActiveSelf()) out.insert(piece.Name());
        }
        return out;
    }
};

using Names = std::set<std::string>;

struct Layout {
    const char* name;
    std::vector<std::pair<int, int>> fish;  // offsets from the cell under test at (3, 3)
    Names shown;
};

}  // namespace

// N0..N3: banks of the top, right, bottom, left side; C0..C3: corners top-right, bottom-right, bottom-left,
// top-left; T/B: extensions of the top/bottom bank at its right (0) and left (1) end; R/L: extensions of the
// right/left bank at its top (0) and bottom (1) end.
TEST(FishLandUnit_Borders, BanksCornersAndExtensionsFollowTheFishNeighbours) {
    // With at least one fish beside the cell, each closed side shows its bank, two closed sides
    // that meet show a corner, and a bank that ends at an open side gets an extension there. For a
    // fish at the right, side 1 is open, so N0, N2 and N3 stay, C2 and C3 join them on the left,
    // and T0 and B0 run out to the right. With no fish beside the cell, as with a diagonal one, no
    // piece is shown.
    const std::vector<Layout> layouts = {
        {"lone", {}, {}},
        {"right", {{1, 0}}, {"N0", "N2", "N3", "C2", "C3", "T0", "B0"}},
        {"left", {{-1, 0}}, {"N0", "N1", "N2", "C0", "C1", "T1", "B1"}},
        {"top", {{0, 1}}, {"N1", "N2", "N3", "C1", "C2", "R0", "L0"}},
        {"left and right", {{-1, 0}, {1, 0}}, {"N0", "N2", "T0", "T1", "B0", "B1"}},
        {"top and right", {{0, 1}, {1, 0}}, {"N2", "N3", "C2", "B0", "L0"}},
        {"top, right and bottom", {{0, 1}, {1, 0}, {0, -1}}, {"N3", "L0", "L1"}},
        {"all four", {{0, 1}, {1, 0}, {0, -1}, {-1, 0}}, {}},
        {"diagonal only", {{1, 1}}, {}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        Pond s;
        // The centre is placed first, so its banks must follow neighbours that arrive later.
        Diorama& centre = s.Fish(3, 3);
        for (auto [dx, dy] : l.fish) s.Fish(3 + dx, 3 + dy);
        s.Frames(2);
        EXPECT_EQ(Pond::Shown(centre), l.shown);
    }
}

TEST(FishLandUnit_Borders, ANeighbourOfAnotherKindCountsAsOpenWater) {
    Pond s;
    Diorama& centre = s.Fish(3, 3);
    s.Fish(3, 4);
    // The wheat takes the right tile, so that side is occupied but not by a fish; the expected set
    // is the same as for a single fish on top.
    s.Wheat(4, 3);
    s.Frames(2);
    const Agrimo::FishLandUnit& unit = Pond::Unit(centre);
    EXPECT_TRUE(unit.TileActivated(Agrimo::FishLandUnit::Top));
    EXPECT_FALSE(unit.TileActivated(Agrimo::FishLandUnit::Right));
    EXPECT_EQ(Pond::Shown(centre), (Names{"N1", "N2", "N3", "C1", "C2", "R0", "L0"}));
}

TEST(FishLandUnit_Borders, AreRebuiltWhenANeighbourIsCarriedAway) {
    Pond s;
    s.Fish(2, 3);
    Diorama& centre = s.Fish(3, 3);
    Diorama& neighbour = s.Fish(4, 3);
    s.Frames(2);
    ASSERT_EQ(Pond::Shown(centre), (Names{"N0", "N2", "T0", "T1", "B0", "B1"}));

    // Lifted, the neighbour has freed its tile: its former cell is open water.
    s.Lift(4, 3);
    s.Frames(2);
    EXPECT_EQ(s.T(4, 3).GridObject(), nullptr);
    EXPECT_EQ(Pond::Shown(centre), (Names{"N0", "N1", "N2", "C0", "C1", "T1", "B1"}));

    // Put down next to the top: the centre's top opens into it.
    for (int i = 1; i <= 10; ++i) {
        const glm::vec2 a = s.ScreenOfTile(4, 3);
        const glm::vec2 b = s.ScreenOfTile(3, 4);
        s.input->MoveTo(0, a + (b - a) * (static_cast<float>(i) / 10.f));
        s.Frames(1);
    }
    s.input->Release(0);
    s.Seconds(0.3);
    neighbour.EndDrag();
    s.Seconds(0.5);
    ASSERT_EQ(s.T(3, 4).GridObject(), &neighbour);
    // Left and top are open now, so right and bottom are closed: their banks N1 and N2 meet in C1,
    // and R0 and B1 extend them towards the open sides.
    EXPECT_EQ(Pond::Shown(centre), (Names{"N1", "N2", "C1", "R0", "B1"}));
}

TEST(FishLandVisual_Drag, ShowsTheFullPondWhileCarriedAndTheCellsOncePutDown) {
    Pond s;
    Diorama& pond = s.Fish(3, 3);
    s.Fish(4, 3);
    Agrimo::FishLandVisual& visual = Pond::Visual(pond);
    platform::SceneObject& plane = visual.addedPlanes.front()->GetSceneObject();
    platform::SceneObject& cell = Pond::Unit(pond).GetSceneObject();
    ASSERT_FALSE(visual.fullLand->ActiveSelf()) << "a restored pond keeps its authored look";

    s.Lift(3, 3);
    ASSERT_EQ(pond.State(), Agrimo::State::Dragged);
    EXPECT_TRUE(visual.fullLand->ActiveSelf());
    EXPECT_FALSE(plane.ActiveSelf());
    EXPECT_FALSE(cell.ActiveSelf());
    // The fish at (4, 3) is still in place; the count drops because the carried pond is off the
    // grid.
    EXPECT_EQ(Pond::Unit(pond).AdjacentFishTileCount(), 0u) << "forgets its neighbours";

    // The finger never moved, so the pond goes back to (3, 3) beside the same fish.
    s.input->Release(0);
    s.Seconds(0.3);
    pond.EndDrag();
    s.Seconds(0.5);
    ASSERT_EQ(pond.State(), Agrimo::State::Placed);
    EXPECT_FALSE(visual.fullLand->ActiveSelf());
    EXPECT_TRUE(plane.ActiveSelf());
    EXPECT_TRUE(cell.ActiveSelf());
    EXPECT_EQ(Pond::Shown(pond), (Names{"N0", "N2", "N3", "C2", "C3", "T0", "B0"})) << "banks rebuilt after the drop";
}

TEST(FishLandUnit_Rotate, ATurnedPondKeepsItsCellOnTheGridSides) {
    for (float rotation : {0.f, 90.f, 180.f, 270.f}) {
        SCOPED_TRACE(rotation);
        Pond s;
        Diorama& pond = s.Fish(3, 3, rotation);
        s.Fish(4, 3);
        s.Frames(2);
        // The cell has to face the grid's +z and +x however the pond is turned, since bank names
        // stand for grid sides; otherwise at 90 degrees the opening would show on the wrong side.
        const glm::vec3 forward = Pond::Unit(pond).GetTransform().Forward();
        EXPECT_NEAR(forward.z, 1.f, 1e-4f);
        EXPECT_NEAR(Pond::Unit(pond).GetTransform().Right().x, 1.f, 1e-4f);
        EXPECT_EQ(Pond::Shown(pond), (Names{"N0", "N2", "N3", "C2", "C3", "T0", "B0"}));
    }
}

TEST(FishLandVisual_Fill, GoesToThePlanesAndTheWaterNotToTheBaseRenderer) {
    Pond s;
    Diorama& pond = s.Fish(3, 3);
    Agrimo::FishLandVisual& visual = Pond::Visual(pond);
    visual.SetCurrentValue(0.4f);
    visual.UpdateClampValue({-2.f, 5.f});
    const int fill = Agrimo::GroundAnimation::Fill();
    const int clamp = Agrimo::GroundAnimation::FillClamp();
    for (platform::MeshRenderer* r : {visual.addedPlanes.front().Get(), Pond::Unit(pond).WaterMesh()}) {
        EXPECT_FLOAT_EQ(r->EffectiveFloat(fill, -1.f), 0.4f);
        EXPECT_EQ(r->EffectiveVector(clamp), glm::vec4(-2.f, 5.f, 0.f, 0.f));
    }
    EXPECT_FLOAT_EQ(visual.CurrentValue(), 0.4f);
    EXPECT_FALSE(visual.mesh->HasPropertyBlock());

    // The range comes from the water's bounds: its mesh has a half size of 0.6, so the depth in z
    // is 1.2.
    const platform::Bounds water = Pond::Unit(pond).WaterMesh()->WorldBounds();
    EXPECT_FLOAT_EQ(visual.MinZ(), water.min.z);
    EXPECT_FLOAT_EQ(visual.MaxZ(), water.max.z);
    EXPECT_NEAR(visual.MaxZ() - visual.MinZ(), 1.2f, 1e-4f);
}

TEST(FishLandVisual_Fill, FollowsTheGroupsValuesAfterEachFrameAndHeadlessLeavesTheRenderersAlone) {
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "drawn");
        Pond s;
        s.engine.SetHeadless(headless);
        Diorama& pond = s.Fish(3, 3);
        Agrimo::FishLandVisual& visual = Pond::Visual(pond);
        const int fill = Agrimo::GroundAnimation::Fill();
        const int clamp = Agrimo::GroundAnimation::FillClamp();
        auto group = std::make_shared<platform::MaterialPropertyBlock>();
        group->SetFloat(fill, 0.25f);
        group->SetVector(clamp, {-1.f, 4.f, 0.f, 0.f});
        visual.FollowGroupValues(group);  // a call copies at once, drawn or not

        // Changed in place: the visual was given this same block, so it should pick up the new
        // values in the next frame without a second call.
        group->SetFloat(fill, 0.75f);
        group->SetVector(clamp, {-3.f, 6.f, 0.f, 0.f});
        s.Frames(1);
        EXPECT_FLOAT_EQ(visual.CurrentValue(), 0.75f);
        // The value kept by the visual advances in both runs, while headless renderers stay at the
        // 0.25 copied by the first call.
        const float drawnFill = headless ? 0.25f : 0.75f;
        const glm::vec4 drawnClamp = headless ? glm::vec4(-1.f, 4.f, 0.f, 0.f) : glm::vec4(-3.f, 6.f, 0.f, 0.f);
        for (platform::MeshRenderer* r : {visual.addedPlanes.front().Get(), Pond::Unit(pond).WaterMesh()}) {
            EXPECT_FLOAT_EQ(r->EffectiveFloat(fill, -1.f), drawnFill);
            EXPECT_EQ(r->EffectiveVector(clamp), drawnClamp);
        }
    }
}
