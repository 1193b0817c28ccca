// Cost of one frame of a farm with N placed land pieces on a large grid, with one more piece being dragged
// across it by a held finger (the camera ray, the hover rays and the per-frame bookkeeping of every piece).
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/Layer.h"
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
#include "platform/time/Clock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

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

struct Farm {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    Agrimo::GridManager* grid = nullptr;
    platform::ScriptedInput* input = nullptr;
    Agrimo::GridData data;

    explicit Farm(int pieces) {
        const char* layers[] = {"GridObject", "Drag", "UI", "UiDiorama", "Ground", "Tile", "Slot"};
        for (int i = 0; i < 7; ++i) engine.Layers().Define(8 + i, layers[i]);
        Agrimo::Layer::Load(engine.Layers());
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
        Agrimo::GameResources::Authored resources;
        resources.farmObjects.push_back({Agrimo::Type::Wheat, piece, nullptr});
        engine.CreateObject("Resources").AddComponent<Agrimo::GameResources>(resources);
        auto& managers = engine.CreateObject("Managers");
        auto& spawner = managers.AddComponent<Agrimo::SpawnManager>();
        Agrimo::GameManager::Authored gm;
        gm.spawnManager = platform::Handle<Agrimo::SpawnManager>(&spawner);
        managers.AddComponent<Agrimo::GameManager>(gm);
        managers.AddComponent<Agrimo::InputManager>();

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
        for (int i = 0; i < pieces; ++i) data.GridObjectDatas.push_back({i % side, i / side, 90.f * (i % 4), Agrimo::Type::Wheat});
        grid->LoadData(data);
        engine.StepSeconds(0.3, 1.0 / 60);

        // One piece lifted and held under a finger that keeps moving.
        const glm::vec3 first = grid->TileAt(0, 0)->GetTileCenter();
        const glm::vec3 s = camera.WorldToScreenPoint(first);
        input->Press(0, {s.x, s.y});
        engine.StepSeconds(0.6, 1.0 / 60);
    }
};

void BM_GridFrame(benchmark::State& state) {
    Farm farm(static_cast<int>(state.range(0)));
    if (farm.grid->PlacedObjects().size() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("pieces were not all placed");
        return;
    }
    float x = 540.f;
    for (auto _ : state) {
        x = x > 900.f ? 200.f : x + 3.f;
        farm.input->MoveTo(0, {x, 960.f});
        farm.engine.Step(1.0 / 60);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridFrame)->RangeMultiplier(4)->Range(64, 4096)->Arg(5000)->Complexity(benchmark::oN);

}  // namespace
