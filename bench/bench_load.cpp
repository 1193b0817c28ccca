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
#include "platform/time/Clock.h"
#include "ui/UIDioramaCooldown.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kDt = 1.0 / 60;

void AddGround(platform::SceneObject& root, platform::Handle<Agrimo::GroundAnimation>& out) {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetVertices({{-0.6f, 0.f, -0.6f}, {0.6f, 0.f, 0.6f}});
    auto& g = root.GetEngine().CreateObject("Ground", &root);
    auto& anim = g.AddComponent<Agrimo::GroundAnimation>();
    anim.mesh = platform::Handle<platform::MeshRenderer>(&g.AddComponent<platform::MeshRenderer>(mesh, nullptr));
    out = platform::Handle<Agrimo::GroundAnimation>(&anim);
}

struct SavedFarm {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    Agrimo::DioramaDataRef land;
    Agrimo::Farm* farm = nullptr;
    Agrimo::GridManager* grid = nullptr;
    Agrimo::DioramaGroupManager* groups = nullptr;
    Agrimo::GridData data;
    std::size_t pieces = 0;

    explicit SavedFarm(int n) {
        for (int i = 0; i < 7; ++i) engine.Layers().Define(8 + i, Agrimo::Layer::Names[i]);
        Agrimo::Layer::Load(engine.Layers());
        Agrimo::DioramaData::Authored a;
        a.id = "WheatLand";
        a.type = Agrimo::Type::Wheat;
        a.productionTime = 10.f;
        a.mergeLandPrefab = platform::MakeTemplate("Merge", [](platform::SceneObject& root) {
            AddGround(root, root.AddComponent<Agrimo::DioramaMergePart>().groundAnimation);
        });
        land = std::make_shared<const Agrimo::DioramaData>(a);
        auto piece = platform::MakeTemplate("Wheat", [this](platform::SceneObject& root) {
            auto& e = root.GetEngine();
            auto& d = root.AddComponent<Diorama>();
            d.landData = land;
            d.type = Agrimo::Type::Wheat;
            auto& rotating = e.CreateObject("Rotate", &root);
            d.parentOnRotate = rotating.GetHandle();
            auto& unit = e.CreateObject("Unit", &rotating);
            unit.SetLayer(e.Layers().IndexOf("GridObject"));
            unit.AddComponent<platform::BoxCollider>(glm::vec3(0.f), glm::vec3(1.1f, 0.4f, 1.1f));
            d.units.emplace_back(&unit.AddComponent<Agrimo::GridObjectUnit>());
            d.centerUnit = d.units.front();
            AddGround(rotating, d.meshProgress);
        });
        Agrimo::GameResources::Authored resources;
        resources.farmObjects.push_back({Agrimo::Type::Wheat, piece, nullptr});
        engine.CreateObject("Resources").AddComponent<Agrimo::GameResources>(resources);
        auto& managers = engine.CreateObject("Managers");
        auto& spawner = managers.AddComponent<Agrimo::SpawnManager>();
        Agrimo::GameManager::Authored gm;
        gm.spawnManager = platform::Handle<Agrimo::SpawnManager>(&spawner);
        managers.AddComponent<Agrimo::GameManager>(gm);
        groups = &engine.CreateObject("Groups").AddComponent<Agrimo::DioramaGroupManager>();
        groups->groupPrefab = platform::MakeTemplate("Group", [](platform::SceneObject& root) {
            auto& group = root.AddComponent<Agrimo::DioramaGroup>();
            auto& c = root.GetEngine().CreateObject("Bubble", &root).AddComponent<Agrimo::UIDioramaCooldown>();
            group.dioramaCooldown = platform::Handle<Agrimo::UIDioramaCooldown>(&c);
        });

        // One square block, written row by row as a save is.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        auto farmTemplate = platform::MakeTemplate("Farm", [side](platform::SceneObject& root) {
            root.AddComponent<Agrimo::Farm>();
            auto& g = root.AddComponent<Agrimo::GridManager>();
            g.numberOfColumns = side + 2;
            g.numberOfRows = side + 2;
            g.tileSize = 1.3f;
            g.objectsParent = root.GetEngine().CreateObject("Objects", &root).GetHandle();
        });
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
BENCHMARK(BM_LoadFarm)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ClearFarm(benchmark::State& state) {
    SavedFarm farm(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        farm.Load();
        if (!farm.LoadedAsOneGroup()) state.SkipWithError("the saved pieces did not load into one group");
        // A farm is cleared long after it loaded: the pieces' scale-up from the pool is over.
        farm.engine.StepSeconds(0.3, kDt);
        state.ResumeTiming();
        farm.farm->ClearFarm();
        farm.engine.Step(kDt);
        state.PauseTiming();
        if (!farm.grid->PlacedObjects().empty() || !farm.groups->Groups().empty()) {
            state.SkipWithError("the farm was not cleared");
        }
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClearFarm)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
