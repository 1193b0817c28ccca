// Loading a farm of N land pieces of one kind from its save record (every piece spawned, put on its tile,
// registered and merged into the one group they form) and clearing it again (every piece back to the stock,
// the group and its land pieces released). Both must grow linearly with N.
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
#include "grid/GridObjectUnit.h"
#include "grid/SpawnManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/routines/Routine.h"
#include "platform/time/Clock.h"
#include "ui/UIDioramaCooldown.h"

#include "BenchLands.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kDt = 1.0 / 60;

struct SavedFarm {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    Agrimo::DioramaDataRef land;
    Agrimo::Farm* farm = nullptr;
    Agrimo::GridManager* grid = nullptr;
    Agrimo::DioramaGroupManager* groups = nullptr;
    Agrimo::GridData data;
    std::size_t pieces = 0;

    explicit SavedFarm(int n) {
        BenchLands::DefineLayers(engine);
        land = BenchLands::WheatLand(10.f);
        auto piece = BenchLands::WheatPiece(land);
        BenchLands::AddManagers(engine, piece);
        groups = &engine.CreateObject("Groups").AddComponent<Agrimo::DioramaGroupManager>();
        groups->groupPrefab = BenchLands::GroupTemplate();

        // One square block, written row by row as a save is.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        auto farmTemplate = BenchLands::FarmTemplate(side + 2, side + 2);
        auto& farmObject = engine.Instantiate(farmTemplate);
        farm = farmObject.GetComponent<Agrimo::Farm>();
        grid = farmObject.GetComponent<Agrimo::GridManager>();
        for (int i = 0; i < n; ++i) data.GridObjectDatas.push_back({1 + i % side, 1 + i / side, 0.f, Agrimo::Type::Wheat});
        pieces = data.GridObjectDatas.size();
        engine.Step(kDt);
    }

    // Until every piece has gone through its load routine (registered and merged).
    void Load() {
        grid->LoadData(data);
        engine.StepSeconds(0.15, kDt);
    }

    bool LoadedAsOneGroup() const {
        const auto formed = groups->Groups();
        return grid->PlacedObjects().size() == pieces && formed.size() == 1 && formed.front()->MemberCount() == pieces;
    }
};

void BM_LoadFarm(benchmark::State& state) {
    SavedFarm farm(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        farm.Load();
        state.PauseTiming();
        if (!farm.LoadedAsOneGroup()) state.SkipWithError("the saved pieces did not load into one group");
        farm.farm->ClearFarm();
        farm.engine.Step(kDt);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadFarm)->Apply(BenchLands::PieceCounts)->Unit(benchmark::kMillisecond);

// A farm is cleared long after it loaded (the pieces' scale-up from the pool is over). With busyPieces every
// piece also runs a routine of its own (a piece busy with an animation or a wait): stopping each component's
// routines must not cost a scan of all of them.
void ClearLoadedFarm(benchmark::State& state, bool busyPieces) {
    SavedFarm farm(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        farm.Load();
        if (!farm.LoadedAsOneGroup()) state.SkipWithError("the saved pieces did not load into one group");
        farm.engine.StepSeconds(0.3, kDt);
        std::vector<platform::RoutineHandle> busy;
        if (busyPieces) {
            for (const auto& h : farm.grid->PlacedObjects()) {
                if (auto* piece = h.Get()) busy.push_back(piece->StartRoutine(platform::Routine().WaitSeconds(3600.f)));
            }
        }
        state.ResumeTiming();
        farm.farm->ClearFarm();
        farm.engine.Step(kDt);
        state.PauseTiming();
        const bool stopped = std::none_of(busy.begin(), busy.end(), [](const auto& r) { return r.IsRunning(); });
        const bool allBusy = !busyPieces || busy.size() == farm.pieces;
        if (!farm.grid->PlacedObjects().empty() || !farm.groups->Groups().empty() || !allBusy || !stopped) {
            state.SkipWithError("the farm was not cleared or a routine outlived its piece");
        }
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_ClearFarm(benchmark::State& state) { ClearLoadedFarm(state, false); }
void BM_ClearFarmWithRunningRoutines(benchmark::State& state) { ClearLoadedFarm(state, true); }
BENCHMARK(BM_ClearFarm)->Apply(BenchLands::PieceCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearFarmWithRunningRoutines)->Apply(BenchLands::PieceCounts)->Unit(benchmark::kMillisecond);

}  // namespace
