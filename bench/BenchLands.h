// The scene parts the land micro benchmarks share: the game's layers, a wheat land whose pieces and merge
// pieces carry a ground, the group template, and a farm of a given grid size. Kept to what the game's own
// templates have that the grid and group code touch, so those benchmarks show that code's growth alone; the
// player's frame and the farm's load, clear and drop in the real scene are in bench_real_farm.
#pragma once

#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/Layer.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroup.h"
#include "dioramas/DioramaMergePart.h"
#include "dioramas/GroundAnimation.h"
#include "grid/GridManager.h"
#include "grid/GridObjectUnit.h"
#include "grid/SpawnManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "ui/UIDioramaCooldown.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace BenchLands {

// The piece counts the land benchmarks run over, with the fit to a line: ->Apply(BenchLands::PieceCounts).
inline void PieceCounts(benchmark::internal::Benchmark* b) {
    b->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Complexity(benchmark::oN);
}

inline void DefineLayers(platform::Engine& engine) {
    for (int i = 0; i < 7; ++i) engine.Layers().Define(8 + i, Agrimo::Layer::Names[i]);
    Agrimo::Layer::Load(engine.Layers());
}

inline void AddGround(platform::SceneObject& root, platform::Handle<Agrimo::GroundAnimation>& out) {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetVertices({{-0.6f, 0.f, -0.6f}, {0.6f, 0.f, 0.6f}});
    auto& g = root.GetEngine().CreateObject("Ground", &root);
    auto& anim = g.AddComponent<Agrimo::GroundAnimation>();
    anim.mesh = platform::Handle<platform::MeshRenderer>(&g.AddComponent<platform::MeshRenderer>(mesh, nullptr));
    out = platform::Handle<Agrimo::GroundAnimation>(&anim);
}

inline Agrimo::DioramaDataRef WheatLand(float productionTime) {
    Agrimo::DioramaData::Authored a;
    a.id = "WheatLand";
    a.type = Agrimo::Type::Wheat;
    a.productionTime = productionTime;
    a.mergeLandPrefab = platform::MakeTemplate("Merge", [](platform::SceneObject& root) {
        AddGround(root, root.AddComponent<Agrimo::DioramaMergePart>().groundAnimation);
    });
    return std::make_shared<const Agrimo::DioramaData>(a);
}

// A one-cell piece of `land`: the rotating child, one unit with its collider, the ground.
inline platform::TemplateRef WheatPiece(Agrimo::DioramaDataRef land) {
    return platform::MakeTemplate("Wheat", [land](platform::SceneObject& root) {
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
}

inline platform::TemplateRef GroupTemplate() {
    return platform::MakeTemplate("Group", [](platform::SceneObject& root) {
        auto& group = root.AddComponent<Agrimo::DioramaGroup>();
        auto& c = root.GetEngine().CreateObject("Bubble", &root).AddComponent<Agrimo::UIDioramaCooldown>();
        group.dioramaCooldown = platform::Handle<Agrimo::UIDioramaCooldown>(&c);
    });
}

// A farm whose grid has `columns` x `rows` tiles 1.3 apart and an objects parent.
inline platform::TemplateRef FarmTemplate(int columns, int rows) {
    return platform::MakeTemplate("Farm", [columns, rows](platform::SceneObject& root) {
        root.AddComponent<Agrimo::Farm>();
        auto& g = root.AddComponent<Agrimo::GridManager>();
        g.numberOfColumns = columns;
        g.numberOfRows = rows;
        g.tileSize = 1.3f;
        g.objectsParent = root.GetEngine().CreateObject("Objects", &root).GetHandle();
    });
}

// The resources registry offering `piece` as the wheat land, and a "Managers" object with the spawn and game
// managers the grid reaches; more managers can be added to the returned object.
inline platform::SceneObject& AddManagers(platform::Engine& engine, platform::TemplateRef piece) {
    Agrimo::GameResources::Authored resources;
    resources.farmObjects.push_back({Agrimo::Type::Wheat, std::move(piece), nullptr});
    engine.CreateObject("Resources").AddComponent<Agrimo::GameResources>(resources);
    auto& managers = engine.CreateObject("Managers");
    auto& spawner = managers.AddComponent<Agrimo::SpawnManager>();
    Agrimo::GameManager::Authored gm;
    gm.spawnManager = platform::Handle<Agrimo::SpawnManager>(&spawner);
    managers.AddComponent<Agrimo::GameManager>(gm);
    return managers;
}

}  // namespace BenchLands
