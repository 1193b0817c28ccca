// Dropping one land piece between two groups of N/2 pieces of its kind: the two groups become one (members
// move over, bridges and fillers are placed), and the frames until the piece has settled. Must grow
// linearly with N. Between runs the piece is sent back to the pool, which splits the group again.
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

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kTile = 1.3f;
constexpr int kRows = 50;
constexpr double kDt = 1.0 / 60;

void AddGround(platform::SceneObject& root, platform::Handle<Agrimo::GroundAnimation>& out) {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetVertices({{-0.6f, 0.f, -0.6f}, {0.6f, 0.f, 0.6f}});
    auto& g = root.GetEngine().CreateObject("Ground", &root);
    auto& anim = g.AddComponent<Agrimo::GroundAnimation>();
    anim.mesh = platform::Handle<platform::MeshRenderer>(&g.AddComponent<platform::MeshRenderer>(mesh, nullptr));
    out = platform::Handle<Agrimo::GroundAnimation>(&anim);
}

struct MergeScene {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    Agrimo::DioramaDataRef land;
    platform::TemplateRef piece;
    Agrimo::GridManager* grid = nullptr;
    Agrimo::DioramaGroupManager* groups = nullptr;
    int gap = 0;

    explicit MergeScene(int n) {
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
        piece = platform::MakeTemplate("Wheat", [this](platform::SceneObject& root) {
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

        gap = n / 2 / kRows;
        const int columns = 2 * gap + 1;
        auto farmTemplate = platform::MakeTemplate("Farm", [columns](platform::SceneObject& root) {
            root.AddComponent<Agrimo::Farm>();
            auto& g = root.AddComponent<Agrimo::GridManager>();
            g.numberOfColumns = columns;
            g.numberOfRows = kRows;
            g.tileSize = kTile;
            g.objectsParent = root.GetEngine().CreateObject("Objects", &root).GetHandle();
        });
        grid = engine.Instantiate(farmTemplate).GetComponent<Agrimo::GridManager>();
        engine.Step(kDt);

        // Placed before the group manager exists, so that nothing merges piece by piece; then one merge per side.
        for (int x = 0; x < columns; ++x) {
            if (x == gap) continue;
            for (int y = 0; y < kRows; ++y) Spawn(x, y);
        }
        engine.StepFrames(12, kDt);
        auto groupTemplate = platform::MakeTemplate("Group", [](platform::SceneObject& root) {
            auto& group = root.AddComponent<Agrimo::DioramaGroup>();
            auto& c = root.GetEngine().CreateObject("Bubble", &root).AddComponent<Agrimo::UIDioramaCooldown>();
            group.dioramaCooldown = platform::Handle<Agrimo::UIDioramaCooldown>(&c);
        });
        groups = &engine.CreateObject("Groups").AddComponent<Agrimo::DioramaGroupManager>();
        groups->groupPrefab = groupTemplate;
        groups->TryMergeDiorama(At(0, 0));
        groups->TryMergeDiorama(At(gap + 1, 0));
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

void BM_DropJoiningTwoGroups(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MergeScene scene(n);
    for (auto _ : state) {
        Diorama& joiner = scene.Spawn(scene.gap, 0);
        scene.engine.StepFrames(10, kDt);  // 0.1 s, registration, merge
        state.PauseTiming();
        if (scene.groups->Groups().size() != 1) state.SkipWithError("the drop did not join the two groups");
        joiner.GoToInventory(false);
        scene.engine.StepFrames(1, kDt);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

BENCHMARK(BM_DropJoiningTwoGroups)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
