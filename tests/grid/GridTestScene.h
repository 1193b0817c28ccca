// A small farm scene for the grid and input tests: layers, a top-down main camera, ground, an 8 x 8 grid of
// unit tiles under a farm, the game manager with its spawner, the input manager, the camera controller and a
// scripted touch source. TestPiece stands in for the land piece subclass: it records the subclass calls and
// does what the subclass contract asks of it (settle to Placed after a move, select itself when dragged).
#pragma once

#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/Layer.h"
#include "grid/GridManager.h"
#include "grid/GridObject.h"
#include "grid/GridObjectUnit.h"
#include "grid/SpawnManager.h"
#include "grid/TileVisual.h"
#include "input/CameraController.h"
#include "input/InputManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerEvents.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace gridtest {

// Provides the shared fixture for grid and input tests: pieces that count their callbacks, a
// screen rectangle that answers as interface, and a scene that wires them to an engine on a manual
// clock. The scene defines layers first, then the camera, ground and managers, and last
// instantiates the farm from a template and steps one frame. Tests restore or press pieces by tile
// coordinates, let frames pass, and read the counters. Pointers in the scene refer to objects the
// engine owns, so they must not outlive it.
class TestPiece : public Agrimo::GridObject {
public:
    int taps = 0;
    int beginDrags = 0;
    int endDrags = 0;
    int initialises = 0;
    // Every value raised by RotateAction, in order, so a test can check the sequence as well as
    // the last angle.
    std::vector<float> rotations;

    void OnTap() override { ++taps; }

    // What the inventory bar's spawn asks of a land piece: dragged at once under the finger.
    void StartFromInventory() {
        ResetRotation();
        // The state is set before the drag begins, so the piece is already Dragged when
        // OnBeginDrag runs. That hook is called directly and therefore counts in beginDrags like a
        // drag from the grid.
        SetState(Agrimo::State::Dragged);
        SetTouching(true);
        OnBeginDrag();
    }

protected:
    void OnCreate() override {
        RotateAction.Subscribe(*this, [this](float y) { rotations.push_back(y); });
    }
    void OnSpawn() override {
        GridObject::OnSpawn();
        // Links each unit back to this piece on every spawn, after the base class has done its own
        // part.
        for (auto& u : units) u->SetParent(platform::Handle<GridObject>(this));
    }
    void OnBeginDrag() override { ++beginDrags; }
    void OnDrag(const glm::vec3&) override {}
    void OnEndDrag() override {
        ++endDrags;
        // Without this the piece would still be Dragged after the finger lifts.
        SetState(Agrimo::State::Placed);
    }
    void OnInitialise() override {
        ++initialises;
        // Each unit registers with the grid for itself, so a two-cell piece makes two calls.
        for (auto& u : units) u->InitOnGrid(platform::Handle<GridObject>(this));
    }
    void OnStateChanged(Agrimo::State s) override {
        if (s != Agrimo::State::Dragged) return;
        // The input manager may not exist, and then the piece is simply not selected.
        if (auto* input = Agrimo::InputManager::Instance()) input->SetCurrentSelectedDiorama(this);
    }
};

// Interface elements: a rectangle of screen pixels on the layer "UI" (a HUD bar along the bottom).
class FakeHud : public platform::UiHitProvider {
public:
    // Holds x, y, width and height, so the default covers x 0 to 1080 and y 0 to 200.
    glm::vec4 rect{0.f, 0.f, 1080.f, 200.f};
    // Has to be set by the user of the class: Scene defines "UI" as layer 10, which the default 0
    // doesn't match.
    int layer = 0;
    void RaycastAll(const glm::vec2& p, std::vector<platform::PointerHit>& out) const override {
        // The edges count as inside: y 200 is a hit, y 200.5 is not. Hits are appended, so entries
        // already in the list stay.
        if (p.x < rect.x || p.y < rect.y || p.x > rect.x + rect.z || p.y > rect.y + rect.w) return;
        platform::PointerHit hit;
        hit.layer = layer;
        hit.isUi = true;
        out.push_back(hit);
    }
};

// A piece of one unit, or of two units side by side along +x (before rotation).
inline platform::TemplateRef PieceTemplate(const char* name, Agrimo::Type type, int cells) {
    // Both values are captured by copy, since the closure runs at instantiation, after this
    // function has returned.
    return platform::MakeTemplate(name, [type, cells](platform::SceneObject& root) {
        auto& engine = root.GetEngine();
        auto& piece = root.AddComponent<TestPiece>();
        piece.type = type;
        auto& rotating = engine.CreateObject("Rotate", &root);
        // The units hang under this child and not under the root, so turning it turns them
        // together around the first unit.
        piece.parentOnRotate = rotating.GetHandle();
        for (int i = 0; i < cells; ++i) {
            auto& unit = engine.CreateObject("Unit", &rotating);
            unit.SetLayer(engine.Layers().IndexOf("GridObject"));
            // Unit i sits i units along x: two cells give 0 and 1, one tile apart on the unit
            // grid.
            unit.GetTransform().SetLocalPosition({static_cast<float>(i), 0.f, 0.f});
            // A width of 0.9 leaves a gap of 0.1 between neighbours, so their colliders don't
            // touch.
            unit.AddComponent<platform::BoxCollider>(glm::vec3(0.f), glm::vec3(0.9f, 0.4f, 0.9f));
            auto& u = unit.AddComponent<Agrimo::GridObjectUnit>();
            piece.units.emplace_back(&u);
        }
        // Needs at least one cell, because front() on an empty list is undefined.
        piece.centerUnit = piece.units.front();
    });
}

inline platform::TemplateRef MarkerTemplate() {
    return platform::MakeTemplate("Marker", [](platform::SceneObject& root) {
        auto& renderer = root.AddComponent<platform::MeshRenderer>();
        auto& visual = root.AddComponent<Agrimo::TileVisual>();
        visual.mesh = platform::Handle<platform::MeshRenderer>(&renderer);
        // Plain green and red, so a test can tell the two states apart by exact colour.
        visual.validColor = {0.f, 1.f, 0.f, 1.f};
        visual.notValidColor = {1.f, 0.f, 0.f, 1.f};
    });
}

struct Scene {
    static constexpr double Dt = 0.02;

    // Declared before the other members, so it is built first and destroyed last, after the
    // template references.
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    platform::ScriptedInput* input = nullptr;
    platform::Camera* camera = nullptr;
    Agrimo::GameManager* game = nullptr;
    Agrimo::SpawnManager* spawner = nullptr;
    Agrimo::InputManager* inputManager = nullptr;
    Agrimo::CameraController* cameraController = nullptr;
    platform::SceneObject* cameraTarget = nullptr;
    platform::VirtualCamera* rig = nullptr;
    Agrimo::Farm* farm = nullptr;
    Agrimo::GridManager* grid = nullptr;
    platform::SceneObject* gridLines = nullptr;
    // Member initialisers run before the constructor body, so both templates exist when the
    // resources list them.
    platform::TemplateRef wheat = PieceTemplate("Wheat", Agrimo::Type::Wheat, 1);
    platform::TemplateRef cow = PieceTemplate("Cow", Agrimo::Type::Cow, 2);
    Agrimo::GridData data;

    explicit Scene(int columns = 8, int rows = 8) {
        const char* layers[] = {"GridObject", "Drag", "UI", "UiDiorama", "Ground", "Tile", "Slot"};
        // Gives the names indices 8 to 14 in this order, before Layer::Load reads them.
        for (int i = 0; i < 7; ++i) engine.Layers().Define(8 + i, layers[i]);
        Agrimo::Layer::Load(engine.Layers());

        input = &engine.GetService<platform::TouchInput>().UseSource<platform::ScriptedInput>();
        engine.GetService<platform::PointerEvents>();

        // Orthographic, straight down: screen x follows world x, screen y follows world z.
        auto& cam = engine.CreateObject("MainCamera");
        cam.GetTransform().SetPosition({0.f, 20.f, 0.f});
        cam.GetTransform().SetEulerAngles({90.f, 0.f, 0.f});
        camera = &cam.AddComponent<platform::Camera>();
        camera->isMain = true;
        camera->orthographic = true;
        camera->orthographicSize = 10.f;

        auto& ground = engine.CreateObject("Ground");
        ground.SetLayer(engine.Layers().IndexOf("Ground"));
        // The box is 0.2 high around y -0.5, so its top lies at -0.4, below the origin plane.
        ground.AddComponent<platform::BoxCollider>(glm::vec3(0.f, -0.5f, 0.f), glm::vec3(100.f, 0.2f, 100.f));

        Agrimo::GameResources::Authored resources;
        // Links each type to its template, which lets Restore ask the spawner for a piece by type
        // alone.
        resources.farmObjects.push_back({Agrimo::Type::Wheat, wheat, nullptr});
        resources.farmObjects.push_back({Agrimo::Type::Cow, cow, nullptr});
        engine.CreateObject("Resources").AddComponent<Agrimo::GameResources>(resources);

        auto& managers = engine.CreateObject("Managers");
        spawner = &managers.AddComponent<Agrimo::SpawnManager>();
        Agrimo::GameManager::Authored gm;
        // The spawner has to exist first, because the game manager receives its handle on
        // creation.
        gm.spawnManager = platform::Handle<Agrimo::SpawnManager>(spawner);
        game = &managers.AddComponent<Agrimo::GameManager>(gm);
        inputManager = &managers.AddComponent<Agrimo::InputManager>();

        cameraTarget = &engine.CreateObject("CameraTarget");
        auto& cc = engine.CreateObject("CameraController");
        cameraController = &cc.AddComponent<Agrimo::CameraController>();
        cameraController->cameraTarget = cameraTarget->GetHandle();
        cameraController->movSpeed = 1.f;
        // Far wider than the 8 x 8 grid, so ordinary test drags don't run into the limits.
        cameraController->cameraMinBounds = {-100.f, -100.f};
        cameraController->cameraMaxBounds = {100.f, 100.f};
        rig = &engine.CreateObject("InGameRig").AddComponent<platform::VirtualCamera>();
        // Midway between zoomMin 30 and zoomMax 60, which leaves 15 degrees in either direction.
        rig->fieldOfView = 45.f;
        cameraController->inGameCamera = platform::Handle<platform::VirtualCamera>(rig);
        cameraController->zoomMin = 30.f;
        cameraController->zoomMax = 60.f;
        cameraController->zoomSpeed = 10.f;

        auto marker = MarkerTemplate();
        // The reference capture also brings in this, through which the closure stores gridLines.
        // It is instantiated before the constructor returns, while the captured names are still
        // alive.
        auto farmTemplate = platform::MakeTemplate("Farm", [&, columns, rows, marker](platform::SceneObject& root) {
            auto& e = root.GetEngine();
            auto& lines = e.CreateObject("GridLines", &root);
            // Starts hidden, so a test that finds the lines active knows something switched them
            // on.
            lines.SetActive(false);
            gridLines = &lines;
            auto& objects = e.CreateObject("Objects", &root);
            root.AddComponent<Agrimo::Farm>();
            auto& g = root.AddComponent<Agrimo::GridManager>();
            g.numberOfColumns = columns;
            g.numberOfRows = rows;
            g.tileSize = 1.f;
            g.gridMesh = lines.GetHandle();
            g.objectsParent = objects.GetHandle();
            g.tileVisual = marker;
        });
        auto& farmObject = engine.Instantiate(farmTemplate);
        farm = farmObject.GetComponent<Agrimo::Farm>();
        grid = farmObject.GetComponent<Agrimo::GridManager>();
        game->SetCurrentState(Agrimo::GameState::Gameplay);
        // Gives the new objects one frame in the Gameplay state before the test takes over.
        engine.Step(Dt);
    }

    Agrimo::GridManager::Tile& T(int x, int y) const { return *grid->TileAt(x, y); }

    glm::vec2 ScreenOf(const glm::vec3& world) const {
        // The depth in z is dropped, as touches have only two coordinates.
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Screen point above the centre of tile (x, y).
    glm::vec2 ScreenOfTile(int x, int y) const { return ScreenOf(T(x, y).GetTransform().Position() + T(x, y).GetTileCenter()); }

    void Frames(int n) { engine.StepFrames(n, Dt); }
    void Seconds(double s) { engine.StepSeconds(s, Dt); }

    // A saved piece restored on tile (x, y), waited until it has registered.
    TestPiece& Restore(Agrimo::Type type, int x, int y, float rotation = 0.f) {
        // Used only in the failure message, to show whether anything had been placed before.
        const std::size_t before = grid->PlacedObjects().size();
        spawner->SpawnOnLoad(type, rotation, T(x, y));
        // Ten frames of 0.02 s for the piece to register with the grid.
        Seconds(0.2);
        for (auto& h : grid->PlacedObjects()) {
            auto* p = dynamic_cast<TestPiece*>(h.Get());
            // Found by its tile and not by its position in the list, so pieces restored earlier
            // can't be returned by mistake. The cast gives null for other kinds of object, which
            // are passed over.
            if (p && p->CurrentTile() == &T(x, y)) return *p;
        }
        ADD_FAILURE() << "piece not registered on (" << x << ", " << y << "), placed " << before;
        // ADD_FAILURE only records the failure, and there is no piece to return a reference to, so
        // the exception ends the test.
        throw std::runtime_error("piece not restored");
    }

    // Holds a finger on tile (x, y) for `seconds`, then lifts it.
    void PressTile(int x, int y, double seconds) {
        input->Press(0, ScreenOfTile(x, y));
        // The caller picks the length, so the same helper serves short taps and long holds.
        Seconds(seconds);
        input->Release(0);
        // Lets the release be processed before the test looks at the result.
        Frames(2);
    }
};

}  // namespace gridtest
