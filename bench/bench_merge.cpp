// Dropping one land piece between two groups of N/2 pieces of its kind: the two groups become one (members
// move over, bridges and fillers are placed), and the frames until the piece has settled. Must grow
// linearly with N. Between runs the piece is sent back to the pool, which splits the group again.
// The cold-cache variant starts every drop with the caches emptied: the work per piece at equal memory
// conditions, where the plain one lets a small scene stay in the caches between drops.
#include "core/Farm.h"
#include "core/Layer.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroup.h"
#include "dioramas/DioramaGroupManager.h"
#include "dioramas/DioramaMergePart.h"
#include "dioramas/GroundAnimation.h"
#include "grid/GridManager.h"
#include "grid/GridObjectUnit.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Clock.h"
#include "ui/UIDioramaCooldown.h"

#include "BenchCaches.h"
#include "BenchLands.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 50;
constexpr double kDt = 1.0 / 60;

struct MergeScene {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    Agrimo::DioramaDataRef land;
    platform::TemplateRef piece;
    Agrimo::GridManager* grid = nullptr;
    Agrimo::DioramaGroupManager* groups = nullptr;
    int gap = 0;

    explicit MergeScene(int n) {
        BenchLands::DefineLayers(engine);
        land = BenchLands::WheatLand(10.f);
        piece = BenchLands::WheatPiece(land);

        gap = n / 2 / kRows;
        const int columns = 2 * gap + 1;
        auto farmTemplate = BenchLands::FarmTemplate(columns, kRows);
        grid = engine.Instantiate(farmTemplate).GetComponent<Agrimo::GridManager>();
        engine.Step(kDt);

        // Placed before the group manager exists, so that nothing merges piece by piece; then one merge per side.
        for (int x = 0; x < columns; ++x) {
            if (x == gap) continue;
            for (int y = 0; y < kRows; ++y) Spawn(x, y);
        }
        engine.StepFrames(12, kDt);
        auto groupTemplate = BenchLands::GroupTemplate();
        groups = &engine.CreateObject("Groups").AddComponent<Agrimo::DioramaGroupManager>();
        groups->groupPrefab = groupTemplate;
        groups->TryMergeDiorama(At(0, 0));
        groups->TryMergeDiorama(At(gap + 1, 0));
        engine.StepFrames(12, kDt);  // the land pieces of the two merges start outside the timed drops
    }

    Diorama& Spawn(int x, int y) {
        Agrimo::GridManager::Tile& tile = *grid->TileAt(x, y);
        auto& object = engine.GetService<platform::ObjectPool>().Spawn(
            piece, tile.GetTransform().Position() + tile.GetTileCenter(), glm::quat(1.f, 0.f, 0.f, 0.f));
        auto* d = object.GetComponent<Diorama>();
        d->InitializeOnGrid(tile, 0.f);
        return *d;
    }
    Diorama& At(int x, int y) { return *dynamic_cast<Diorama*>(grid->TileAt(x, y)->GridObject()); }
};

void DropJoiningTwoGroups(benchmark::State& state, bool coldCaches) {
    const int n = static_cast<int>(state.range(0));
    MergeScene scene(n);
    for (auto _ : state) {
        if (coldCaches) {
            state.PauseTiming();
            BenchCaches::Evict();
            state.ResumeTiming();
        }
        Diorama& joiner = scene.Spawn(scene.gap, 0);
        scene.engine.StepFrames(10, kDt);  // 0.1 s, registration, merge
        state.PauseTiming();
        if (scene.groups->Groups().size() != 1) state.SkipWithError("the drop did not join the two groups");
        joiner.GoToInventory(false);
        scene.engine.StepFrames(1, kDt);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    // Seconds per (drop x million pieces): microseconds per piece of N.
    state.counters["us_per_piece"] = benchmark::Counter(static_cast<double>(state.iterations()) * n * 1e-6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DropJoiningTwoGroups(benchmark::State& state) { DropJoiningTwoGroups(state, false); }
void BM_DropJoiningTwoGroupsColdCaches(benchmark::State& state) { DropJoiningTwoGroups(state, true); }

BENCHMARK(BM_DropJoiningTwoGroups)->Apply(BenchLands::PieceCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropJoiningTwoGroupsColdCaches)->Apply(BenchLands::PieceCounts)->Unit(benchmark::kMillisecond);

}  // namespace
