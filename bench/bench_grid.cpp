// Cost of one frame of a farm with N placed land pieces on a large grid, with one more piece being dragged
// across it by a held finger (the camera ray, the hover rays and the per-frame bookkeeping of every piece);
// and of one frame of a farm whose N land pieces form G producing groups (the countdown, the fill pushed to
// every piece and land piece of each group). Both must grow linearly with N.
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/Layer.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroup.h"
#include "dioramas/DioramaGroupManager.h"
#include "dioramas/DioramaMergePart.h"
#include "dioramas/GroundAnimation.h"
#include "grid/GridManager.h"
#include "grid/GridObject.h"
#include "grid/GridObjectUnit.h"
#include "grid/SpawnManager.h"
#include "input/InputManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerEvents.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Clock.h"
#include "ui/UIDioramaCooldown.h"

#include "BenchLands.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Tap and drag callbacks carry no work here, so the measured frames show the engine's and the base
// class's cost. The piece reaches its cells through `units`: each listed unit gets its parent link
// on spawn and its grid set-up on initialise, so a unit left out of that list gets neither.
class BenchPiece : public Agrimo::GridObject {
public:
    void OnTap() override {}

protected:
    void OnSpawn() override {
        GridObject::OnSpawn();
        for (auto& u : units) u->SetParent(platform::Handle<GridObject>(this));
    }
    void OnBeginDrag() override {}
    void OnDrag(const glm::vec3&) override {}
    void OnEndDrag() override { SetState(Agrimo::State::Placed); }
    void OnInitialise() override {
        for (auto& u : units) u->InitOnGrid(platform::Handle<GridObject>(this));
    }
};

// The engine is declared first and so destroyed last; `grid` and `input` are plain pointers to
// things it holds, valid only while this struct lives.
struct Farm {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    Agrimo::GridManager* grid = nullptr;
    platform::ScriptedInput* input = nullptr;
    Agrimo::GridData data;

    explicit Farm(int pieces) {
        const char* layers[] = {"GridObject", "Drag", "UI", "UiDiorama", "Ground", "Tile", "Slot"};
        // The names take indices 8 to 14. They must be defined before Layer::Load and before the
        // IndexOf calls below, which look layers up by name.
        for (int i = 0; i < 7; ++i) engine.Layers().Define(8 + i, layers[i]);
        Agrimo::Layer::Load(engine.Layers());
        // The scripted source replaces real touches, and its pointer is kept so that the benchmark
        // can press and move finger 0 by hand.
        input = &engine.GetService<platform::TouchInput>().UseSource<platform::ScriptedInput>();
        engine.GetService<platform::PointerEvents>();

        auto& cam = engine.CreateObject("MainCamera");
        cam.GetTransform().SetPosition({0.f, 60.f, 0.f});
        cam.GetTransform().SetEulerAngles({90.f, 0.f, 0.f});
        auto& camera = cam.AddComponent<platform::Camera>();
        camera.isMain = true;
        camera.orthographic = true;
        camera.orthographicSize = 50.f;
        auto& ground = engine.CreateObject("Ground");
        ground.SetLayer(engine.Layers().IndexOf("Ground"));
        ground.AddComponent<platform::BoxCollider>(glm::vec3(0.f, -0.5f, 0.f), glm::vec3(400.f, 0.2f, 400.f));

        auto piece = platform::MakeTemplate("Piece", [](platform::SceneObject& root) {
            auto& e = root.GetEngine();
            auto& p = root.AddComponent<BenchPiece>();
            p.type = Agrimo::Type::Wheat;
            auto& rotating = e.CreateObject("Rotate", &root);
            p.parentOnRotate = rotating.GetHandle();
            auto& unit = e.CreateObject("Unit", &rotating);
            unit.SetLayer(e.Layers().IndexOf("GridObject"));
            unit.AddComponent<platform::BoxCollider>(glm::vec3(0.f), glm::vec3(0.9f, 0.4f, 0.9f));
            p.units.emplace_back(&unit.AddComponent<Agrimo::GridObjectUnit>());
            p.centerUnit = p.units.front();
        });
        // The saved records name a piece only by Type::Wheat, so the registry that maps this type
        // to the template has to exist before LoadData.
        auto& managers = BenchLands::AddManagers(engine, piece);
        managers.AddComponent<Agrimo::InputManager>();

        // The smallest square that holds the pieces, plus two columns and rows, so free tiles
        // remain. 64 pieces give 8 + 2 = 10, a grid of 100 tiles with 36 empty.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pieces)))) + 2;
        auto farmTemplate = platform::MakeTemplate("Farm", [side](platform::SceneObject& root) {
            auto& objects = root.GetEngine().CreateObject("Objects", &root);
            root.AddComponent<Agrimo::Farm>();
            auto& g = root.AddComponent<Agrimo::GridManager>();
            g.numberOfColumns = side;
            g.numberOfRows = side;
            g.tileSize = 1.f;
            g.objectsParent = objects.GetHandle();
        });
        grid = engine.Instantiate(farmTemplate).GetComponent<Agrimo::GridManager>();
        // Fills row by row from tile (0, 0) with the rotation cycling through 0, 90, 180 and 270
        // degrees. With side 10, piece 23 goes to column 3, row 2, turned by 270.
        for (int i = 0; i < pieces; ++i) data.GridObjectDatas.push_back({i % side, i / side, 90.f * (i % 4), Agrimo::Type::Wheat});
        grid->LoadData(data);
        engine.StepSeconds(0.3, 1.0 / 60);

        // One piece lifted and held under a finger that keeps moving.
        const glm::vec3 first = grid->TileAt(0, 0)->GetTileCenter();
        // The press needs screen coordinates, so the centre of tile (0, 0), where record 0 was
        // placed, is projected through the camera.
        const glm::vec3 s = camera.WorldToScreenPoint(first);
        input->Press(0, {s.x, s.y});
        // 36 frames with the finger still. No release follows, so the finger stays down through
        // the measured frames.
        engine.StepSeconds(0.6, 1.0 / 60);
    }
};

void BM_GridFrame(benchmark::State& state) {
    Farm farm(static_cast<int>(state.range(0)));
    // Checked after the press, so the held piece must still count as placed. A short count would
    // fit the timings to the wrong N.
    if (farm.grid->PlacedObjects().size() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("pieces were not all placed");
        return;
    }
    float x = 540.f;
    for (auto _ : state) {
        // The finger moves 3 pixels a frame and jumps back to 200 once past 900: 540 climbs to
        // 903, then each sweep runs from 200 to 902. Every frame therefore has a new position,
        // however long the run.
        x = x > 900.f ? 200.f : x + 3.f;
        farm.input->MoveTo(0, {x, 960.f});
        farm.engine.Step(1.0 / 60);
    }
    state.SetComplexityN(state.range(0));
}
// Runs 64, 256, 1024, 4096 and then 5000 pieces.
BENCHMARK(BM_GridFrame)->RangeMultiplier(4)->Range(64, 4096)->Arg(5000)->Complexity(benchmark::oN);

// A farm of land pieces in groups: each group a rectangular block of pieces / groups cells, one empty cell
// between blocks so that they stay apart, the blocks laid out in a square.
struct GroupedFarm {
    static constexpr double kDt = 1.0 / 60;
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    Agrimo::DioramaDataRef land;
    platform::TemplateRef piece;
    Agrimo::GridManager* grid = nullptr;
    Agrimo::DioramaGroupManager* groups = nullptr;
    int placed = 0;

    // Needs no camera, input or managers object, because pieces are spawned directly instead of
    // loaded from records.
    GroupedFarm(int pieces, int groupCount) {
        BenchLands::DefineLayers(engine);
        land = BenchLands::WheatLand(1e6f);  // never ready while measured: a ready group skips its frame work
        piece = BenchLands::WheatPiece(land);

        const int perGroup = pieces / groupCount;
        const int w = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perGroup))));
        // Rounds up so that a partly filled last row has space. 500 pieces in 4 groups give 125
        // each, w = 12 and h = 136 / 12 = 11: ten full rows and one of 5.
        const int h = (perGroup + w - 1) / w;
        const int blocksPerRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(groupCount))));
        const int columns = blocksPerRow * (w + 1);
        // The division runs first and yields whole rows of blocks; only then is it scaled by block
        // height plus gap. For 20 groups of 25 it is 24 / 5 = 4, times 6 = 24 rows, with 5 * 6 =
        // 30 columns.
        const int rows = (groupCount + blocksPerRow - 1) / blocksPerRow * (h + 1);
        auto farmTemplate = BenchLands::FarmTemplate(columns, rows);
        grid = engine.Instantiate(farmTemplate).GetComponent<Agrimo::GridManager>();
        engine.Step(kDt);

        // Placed before the group manager exists, then one merge per block: no piece-by-piece regrouping.
        std::vector<glm::ivec2> firsts;
        for (int g = 0; g < groupCount; ++g) {
            // `%` and `*` bind equally, left to right, so this is the block's column times its
            // pitch. With 5 blocks per row and w = h = 5, block 7 starts at (12, 6) and its piece
            // 13 lands on (15, 8).
            const int bx = g % blocksPerRow * (w + 1);
            const int by = g / blocksPerRow * (h + 1);
            firsts.emplace_back(bx, by);
            for (int i = 0; i < perGroup; ++i) Spawn(bx + i % w, by + i / w);
        }
        // A remainder of pieces / groupCount is never spawned, so checks and the fit use this
        // count instead of the requested one.
        placed = perGroup * groupCount;
        engine.StepFrames(12, kDt);
        auto groupTemplate = BenchLands::GroupTemplate();
        groups = &engine.CreateObject("Groups").AddComponent<Agrimo::DioramaGroupManager>();
        groups->groupPrefab = groupTemplate;
        for (const glm::ivec2& c : firsts) {
            // The cast result is dereferenced at once, so the first tile of every block must
            // already hold a Diorama; piece 0 of each block is spawned there.
            groups->TryMergeDiorama(*dynamic_cast<Diorama*>(grid->TileAt(c.x, c.y)->GridObject()));
        }
        engine.StepFrames(2, kDt);
    }

    // Takes a piece from the pool unrotated and binds it to its tile. `grid` and `piece` must be
    // set first, and (x, y) must lie inside the grid.
    void Spawn(int x, int y) {
        Agrimo::GridManager::Tile& tile = *grid->TileAt(x, y);
        auto& object = engine.GetService<platform::ObjectPool>().Spawn(
            piece, tile.GetTransform().Position() + tile.GetTileCenter(), glm::quat(1.f, 0.f, 0.f, 0.f));
        object.GetComponent<Diorama>()->InitializeOnGrid(tile, 0.f);
    }
};

// groupCount 0: groups of 25 pieces, so that G grows with N.
void BM_GroupedFarmFrame(benchmark::State& state, int groupCount) {
    const int n = static_cast<int>(state.range(0));
    const int g = groupCount > 0 ? groupCount : n / 25;
    GroupedFarm farm(n, g);
    const auto formed = farm.groups->Groups();
    std::size_t members = 0;
    for (const Agrimo::DioramaGroup* group : formed) members += group->MemberCount();
    // Both tests are needed: touching blocks that merged would lower the group count, while a
    // piece left out of its group would lower the member sum.
    if (formed.size() != static_cast<std::size_t>(g) || members != static_cast<std::size_t>(farm.placed)) {
        state.SkipWithError("the pieces did not form the expected groups");
        return;
    }
    for (auto _ : state) farm.engine.Step(GroupedFarm::kDt);
    state.counters["groups"] = static_cast<double>(g);
    state.SetComplexityN(farm.placed);
}
// The group count is fixed, so the groups themselves grow, from 125 to 1250 pieces.
BENCHMARK_CAPTURE(BM_GroupedFarmFrame, four_groups, 4)->Apply(BenchLands::PieceCounts)->Unit(benchmark::kMicrosecond);
// The group size is fixed, so the number of groups grows with N, from 20 to 200.
BENCHMARK_CAPTURE(BM_GroupedFarmFrame, groups_of_25, 0)->Apply(BenchLands::PieceCounts)->Unit(benchmark::kMicrosecond);

}  // namespace
