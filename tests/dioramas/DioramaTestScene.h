// A small farm for the land piece tests: layers, a top-down camera, ground, a grid of tiles spaced 1.3 under
// a farm, the managers the pieces talk to (game, input, inventory, experience, upgrades, HUD targets, group
// manager), two land kinds with their piece, group, land piece and item templates, and a scripted touch
// source. Pieces are put on the grid the way a saved farm restores them.
#pragma once

#include "analytics/DesignEventTracker.h"
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/Layer.h"
#include "core/PlayEvents.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroup.h"
#include "dioramas/DioramaGroupManager.h"
#include "dioramas/DioramaMergePart.h"
#include "dioramas/GroundAnimation.h"
#include "dioramas/ItemObject.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"
#include "economy/UpgradeManager.h"
#include "hud/HudPresenter.h"
#include "grid/GridManager.h"
#include "grid/GridObjectUnit.h"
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
#include "platform/render/TextLabel3D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "ui/UIDiorama.h"
#include "ui/UIDioramaCooldown.h"
#include "ui/UIInventory.h"
#include "ui/UIManager.h"
#include "ui/UIProgressBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace dioramatest {

// Used both for the grid's spacing and for the distance between the cells of a piece, so the
// second cell of a long piece lands on the next tile.
inline constexpr float TileSize = 1.3f;

// A flat square at height 0 with sides of 2 * half, given as its four corners alone; 0.6 makes it
// 1.2 wide, enough for tests that read a renderer's bounds.
inline std::shared_ptr<platform::Mesh> GroundMesh(float half) {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetVertices({{-half, 0.f, -half}, {half, 0.f, -half}, {-half, 0.f, half}, {half, 0.f, half}});
    return mesh;
}

// Hangs a ground object under root and writes its animation to out, the field of the piece or
// merge part that is to drive it. The animation needs its renderer's handle, so the renderer is
// added first.
inline void AddGround(platform::SceneObject& root, platform::Handle<Agrimo::GroundAnimation>& out, float half) {
    auto& g = root.GetEngine().CreateObject("Ground", &root);
    auto& renderer = g.AddComponent<platform::MeshRenderer>(GroundMesh(half), nullptr);
    auto& anim = g.AddComponent<Agrimo::GroundAnimation>();
    anim.mesh = platform::Handle<platform::MeshRenderer>(&renderer);
    out = platform::Handle<Agrimo::GroundAnimation>(&anim);
}

// The builder outlives this call, so it takes the wait time by value.
inline platform::TemplateRef ItemTemplate(const std::string& name, float wait) {
    return platform::MakeTemplate(name, [wait](platform::SceneObject& root) {
        auto& e = root.GetEngine();
        auto& item = root.AddComponent<Agrimo::ItemObject>();
        item.trail = platform::Handle<platform::TrailRenderer>(&root.AddComponent<platform::TrailRenderer>());
        auto& label = e.CreateObject("Count", &root).AddComponent<platform::TextLabel3D>();
        label.SetEnabled(false);
        item.countText = platform::Handle<platform::TextLabel3D>(&label);
        item.waitTimeAfterExplosion = wait;
    });
}

// offset: the authored lift of the piece above the computed point (the game's pieces sit half a land high).
inline platform::TemplateRef MergePartTemplate(const std::string& name, glm::vec3 offset = glm::vec3(0.f)) {
    return platform::MakeTemplate(name, [offset](platform::SceneObject& root) {
        auto& part = root.AddComponent<Agrimo::DioramaMergePart>();
        part.offset = offset;
        AddGround(root, part.groundAnimation, 0.3f);
    });
}

// The bubble and its glow are nested objects of the group, so each group made from the template
// has its own. The group sees the cooldown only as a ProductionBubble.
inline platform::TemplateRef GroupTemplate() {
    return platform::MakeTemplate("Group", [](platform::SceneObject& root) {
        auto& group = root.AddComponent<Agrimo::DioramaGroup>();
        auto& bubble = root.GetEngine().CreateObject("Bubble", &root);
        auto& cooldown = bubble.AddComponent<Agrimo::UIDioramaCooldown>();
        cooldown.glowFx = root.GetEngine().CreateObject("Glow", &bubble).GetHandle();
        group.dioramaCooldown = platform::Handle<Agrimo::ProductionBubble>(&cooldown);
    });
}

// A land piece of one cell, or of two cells along +x.
inline platform::TemplateRef PieceTemplate(const std::string& name, Agrimo::DioramaDataRef* data, int cells) {
    // Takes the address of the data reference, not its value, because Scene creates its templates
    // while wheatLand and appleLand are still empty and fills them in its constructor. The
    // reference is read when a piece is built, so it must be set by then and must stay at the same
    // address.
    return platform::MakeTemplate(name, [data, cells](platform::SceneObject& root) {
        auto& e = root.GetEngine();
        auto& piece = root.AddComponent<Diorama>();
        piece.landData = *data;
        piece.type = (*data)->Type();
        auto& rotating = e.CreateObject("Rotate", &root);
        piece.parentOnRotate = rotating.GetHandle();
        piece.parentToChangeLayerOnDrag = rotating.GetHandle();
        // Units hang under the rotating object, so a turn carries them along, while the overlay, a
        // child of the root, does not turn with them. Cell i lies at i * 1.3 on x, and colliders
        // 1.1 wide leave a gap of 0.2 between neighbouring cells.
        for (int i = 0; i < cells; ++i) {
            auto& unit = e.CreateObject("Unit", &rotating);
            unit.SetLayer(e.Layers().IndexOf("GridObject"));
            unit.GetTransform().SetLocalPosition({TileSize * static_cast<float>(i), 0.f, 0.f});
            unit.AddComponent<platform::BoxCollider>(glm::vec3(0.f), glm::vec3(1.1f, 0.4f, 1.1f));
            piece.units.emplace_back(&unit.AddComponent<Agrimo::GridObjectUnit>());
        }
        // The first cell is the centre, so a two-cell piece has that cell on its own position and
        // reaches one tile further along x.
        piece.centerUnit = piece.units.front();
        AddGround(rotating, piece.meshProgress, 0.6f);
        auto& overlay = e.CreateObject("Overlay", &root);
        auto& ui = overlay.AddComponent<Agrimo::UIDiorama>();
        ui.selection = e.CreateObject("Selection", &overlay).GetHandle();
        ui.inventoryButton = e.CreateObject("Inventory", ui.selection.Get()).GetHandle();
        auto& arrow = e.CreateObject("HoldArrow", &overlay);
        arrow.SetActive(false);
        ui.holdArrow = arrow.GetHandle();
        auto& fill = arrow.AddComponent<platform::Image>();
        fill.type = platform::Image::Type::Filled;
        ui.holdArrowFill = platform::Handle<platform::Image>(&fill);
        piece.overlay = platform::Handle<Agrimo::DioramaView>(&ui);
    });
}

inline Agrimo::ResourceDataRef Resource(const std::string& id, int exp, const platform::TemplateRef& item) {
    Agrimo::ResourceData::Authored a;
    a.id = id;
    a.moneyValue = 1;
    a.expValue = exp;
    a.poolPrefab = item;
    return std::make_shared<const Agrimo::ResourceData>(a);
}

// A test declares one of these and has a running farm in gameplay, with no pieces on it. The raw
// pointers own nothing: they name objects and components living in the engine, are null until the
// constructor reaches them, and end with the scene. The piece templates hold the addresses of
// wheatLand and appleLand, so a scene must not be copied or moved.
struct Scene {
    // One frame, so Seconds(0.2) is ten steps and a tap of 0.04 is two.
    static constexpr double Dt = 0.02;
    static constexpr float ItemWait = 0.1f;

    // With a manual clock time passes only through Step and its helpers, so holds and waits last
    // the same number of frames whatever the speed of the machine. Declared first, the engine is
    // destroyed last, after the templates and records below.
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    platform::ScriptedInput* input = nullptr;
    platform::Camera* camera = nullptr;
    Agrimo::GameManager* game = nullptr;
    Agrimo::InputManager* inputManager = nullptr;
    Agrimo::Inventory* inventory = nullptr;
    Agrimo::ExperienceManager* experience = nullptr;
    Agrimo::UpgradeManager* upgrades = nullptr;
    Agrimo::UIInventory* bar = nullptr;
    Agrimo::DioramaGroupManager* groups = nullptr;
    platform::SceneObject* itemTarget = nullptr;
    Agrimo::Farm* farm = nullptr;
    Agrimo::GridManager* grid = nullptr;

    Agrimo::ResourceDataRef wheat = Resource("Wheat", 2, ItemTemplate("WheatItem", ItemWait));
    Agrimo::ResourceDataRef rareWheat = Resource("GoldenWheat", 10, ItemTemplate("GoldenWheatItem", ItemWait));
    Agrimo::ResourceDataRef apple = Resource("Apple", 3, ItemTemplate("AppleItem", ItemWait));
    Agrimo::ResourceDataRef xp = Resource("XP", 0, ItemTemplate("XpItem", ItemWait));
    Agrimo::DioramaDataRef wheatLand;
    Agrimo::DioramaDataRef appleLand;
    platform::TemplateRef wheatPiece = PieceTemplate("WheatLand", &wheatLand, 1);
    // Shares the data of the one-cell piece, so both carry the land id, type and price of
    // WheatLand and differ only in their cells.
    platform::TemplateRef wheatLongPiece = PieceTemplate("WheatLongLand", &wheatLand, 2);
    platform::TemplateRef applePiece = PieceTemplate("AppleLand", &appleLand, 1);

    Agrimo::InventoryData inventoryData;
    Agrimo::ExperienceData experienceData;
    Agrimo::UpgradesData upgradesData;
    Agrimo::FarmData farmData;

    // Builds the shared data of one land kind. The merge template is named after the id, so
    // WheatLand gets WheatLandMerge.
    static Agrimo::DioramaDataRef Land(const std::string& id, Agrimo::Type type, float time, std::int64_t price,
                                       Agrimo::ResourceDataRef normal, Agrimo::ResourceDataRef rare,
                                       glm::vec3 mergeOffset = glm::vec3(0.f),
                                       float popupHeight = Agrimo::DioramaData::DefaultPopupHeight) {
        Agrimo::DioramaData::Authored a;
        a.id = id;
        a.type = type;
        a.productionTime = time;
        a.price = price;
        a.resourceData = std::move(normal);
        a.rareResourceData = std::move(rare);
        a.mergeLandPrefab = MergePartTemplate(id + "Merge", mergeOffset);
        a.popupHeight = popupHeight;
        return std::make_shared<const Agrimo::DioramaData>(a);
    }

    // The order matters: land data before a piece is built, layers before the objects that look
    // them up by name, the HUD objects before the managers that hold handles to them, and the farm
    // after the managers. The first frame comes before the records are loaded, and gameplay begins
    // only once the farm has its record.
    explicit Scene(int columns = 8, int rows = 8) {
        wheatLand = Land("WheatLand", Agrimo::Type::Wheat, 10.f, 100, wheat, rareWheat);
        // Apple trees are taller: the authored apple land lifts its popup.
        appleLand = Land("AppleLand", Agrimo::Type::Apple, 4.f, 50, apple, apple, glm::vec3(0.f), 3.f);
        // Layers 8 to 14 get the seven names in order. Layer::Load works from this table, so it
        // comes after.
        for (int i = 0; i < 7; ++i) engine.Layers().Define(8 + i, Agrimo::Layer::Names[i]);
        Agrimo::Layer::Load(engine.Layers());
        input = &engine.GetService<platform::TouchInput>().UseSource<platform::ScriptedInput>();
        engine.GetService<platform::PointerEvents>();

        auto& cam = engine.CreateObject("MainCamera");
        cam.GetTransform().SetPosition({0.f, 20.f, 0.f});
        // Looks straight down without perspective, so a point's place on the screen does not
        // depend on its height, and ScreenOfTile stays right for lifted pieces too.
        cam.GetTransform().SetEulerAngles({90.f, 0.f, 0.f});
        camera = &cam.AddComponent<platform::Camera>();
        camera->isMain = true;
        camera->orthographic = true;
        camera->orthographicSize = 10.f;
        auto& ground = engine.CreateObject("Ground");
        ground.SetLayer(engine.Layers().IndexOf("Ground"));
        // The centre lies half a unit below zero, so a ray from above meets the colliders of a
        // piece before the ground.
        ground.AddComponent<platform::BoxCollider>(glm::vec3(0.f, -0.5f, 0.f), glm::vec3(100.f, 0.2f, 100.f));

        Agrimo::GameResources::Authored resources;
        resources.xpData = xp;
        resources.resources = {wheat, rareWheat, apple};
        engine.CreateObject("Resources").AddComponent<Agrimo::GameResources>(resources);
        // Design events reach the analytics that a test may add later.
        auto& events = engine.CreateObject("PlayEvents");
        events.AddComponent<Agrimo::PlayEvents>();
        events.AddComponent<Agrimo::DesignEventTracker>();

        auto& hud = engine.CreateObject("Hud");
        itemTarget = &engine.CreateObject("ItemTarget", &hud);
        itemTarget->GetTransform().SetPosition({5.f, 0.f, 9.f});
        auto& progress = engine.CreateObject("Progress", &hud);
        progress.GetTransform().SetPosition({-5.f, 0.f, 9.f});
        auto& progressBar = progress.AddComponent<Agrimo::UIProgressBar>();
        bar = &engine.CreateObject("Bar", &hud).AddComponent<Agrimo::UIInventory>();
        Agrimo::UIManager::Authored ui;
        ui.itemTarget = itemTarget->GetHandle();
        ui.progressBar = platform::Handle<Agrimo::UIProgressBar>(&progressBar);
        ui.uiInventory = platform::Handle<Agrimo::UIInventory>(bar);
        hud.AddComponent<Agrimo::UIManager>(ui);

        // One template, so that every manager sees the game manager in its creation call.
        auto managersTemplate = platform::MakeTemplate("Managers", [this, &progressBar](platform::SceneObject& managers) {
            // The builder writes the scene's members through this and takes progressBar by
            // reference; both hold because the template is used only inside the constructor.
            game = &managers.AddComponent<Agrimo::GameManager>();
            inventory = &managers.AddComponent<Agrimo::Inventory>();
            experience = &managers.AddComponent<Agrimo::ExperienceManager>(
                std::vector<Agrimo::ExperienceLevel>{{0, 1000, nullptr}, {0, 2000, nullptr}, {0, 3000, nullptr}});
            upgrades = &managers.AddComponent<Agrimo::UpgradeManager>();
            Agrimo::GameManager::Authored gm;
            gm.inventory = platform::Handle<Agrimo::Inventory>(inventory);
            gm.experienceManager = platform::Handle<Agrimo::ExperienceManager>(experience);
            gm.upgradeManager = platform::Handle<Agrimo::UpgradeManager>(upgrades);
            gm.experienceBar = platform::Handle<Agrimo::ItemTarget>(&progressBar);
            gm.itemsTarget = itemTarget->GetHandle();
            game->SetAuthored(gm);
        });
        // Runs the builder, which sets game, inventory, experience and upgrades; the presenter
        // below takes its handles from them, so it cannot be added sooner.
        auto& managers = engine.Instantiate(managersTemplate);
        Agrimo::HudPresenter::Authored shown;
        shown.experience = platform::Handle<Agrimo::ExperienceManager>(experience);
        shown.inventory = platform::Handle<Agrimo::Inventory>(inventory);
        shown.progressBar = platform::Handle<Agrimo::UIProgressBar>(&progressBar);
        shown.inventoryBar = platform::Handle<Agrimo::UIInventory>(bar);
        hud.AddComponent<Agrimo::HudPresenter>(shown);
        inputManager = &managers.AddComponent<Agrimo::InputManager>();
        auto& groupRoot = engine.CreateObject("Groups");
        groups = &groupRoot.AddComponent<Agrimo::DioramaGroupManager>();
        groups->groupPrefab = GroupTemplate();

        auto farmTemplate = platform::MakeTemplate("Farm", [columns, rows](platform::SceneObject& root) {
            auto& e = root.GetEngine();
            auto& objects = e.CreateObject("Objects", &root);
            Agrimo::Farm::Authored fa;
            fa.maxLevel = 5;
            root.AddComponent<Agrimo::Farm>(fa);
            auto& g = root.AddComponent<Agrimo::GridManager>();
            g.numberOfColumns = columns;
            g.numberOfRows = rows;
            g.tileSize = TileSize;
            g.gridMesh = e.CreateObject("GridLines", &root).GetHandle();
            g.objectsParent = objects.GetHandle();
        });
        auto& farmObject = engine.Instantiate(farmTemplate);
        farm = farmObject.GetComponent<Agrimo::Farm>();
        grid = farmObject.GetComponent<Agrimo::GridManager>();
        engine.Step(Dt);
        // The records live here rather than in the save container; the game manager's start has run.
        inventory->LoadData(inventoryData);
        experience->LoadData(experienceData);
        upgrades->LoadData(upgradesData);
        farm->LoadData(farmData);
        // Listeners are told about the farm only now that its record is loaded.
        game->FarmBegin.Raise(*farm);
        game->SetCurrentState(Agrimo::GameState::Gameplay);
        engine.Step(Dt);
    }

    // The tile is dereferenced at once, so (x, y) must lie on the grid.
    Agrimo::GridManager::Tile& T(int x, int y) const { return *grid->TileAt(x, y); }
    glm::vec3 CenterOf(int x, int y) const { return T(x, y).GetTransform().Position() + T(x, y).GetTileCenter(); }
    glm::vec2 ScreenOfTile(int x, int y) const {
        const glm::vec3 s = camera->WorldToScreenPoint(CenterOf(x, y));
        return {s.x, s.y};
    }

    void Frames(int n) { engine.StepFrames(n, Dt); }
    void Seconds(double s) { engine.StepSeconds(s, Dt); }
    platform::ObjectPool& Pool() { return engine.GetService<platform::ObjectPool>(); }

    // A piece put on tile (x, y) the way a saved farm restores it, waited until it has registered and merged.
    Diorama& Place(const platform::TemplateRef& tmpl, int x, int y, float rotation = 0.f) {
        // Spawned unrotated, because the turn is left to InitializeOnGrid.
        auto& object = Pool().Spawn(tmpl, CenterOf(x, y), glm::quat(1.f, 0.f, 0.f, 0.f));
        auto* piece = object.GetComponent<Diorama>();
        piece->InitializeOnGrid(T(x, y), rotation);
        Seconds(0.2);
        // A piece that did not settle would make later checks misleading, so the test stops here.
        // ADD_FAILURE gives the tile, and the exception is needed because the fatal ASSERT macros
        // return void and cannot be used in a function that returns a reference.
        if (piece->State() != Agrimo::State::Placed || T(x, y).GridObject() != piece) {
            ADD_FAILURE() << "piece not placed on (" << x << ", " << y << ")";
            throw std::runtime_error("piece not placed");
        }
        return *piece;
    }
    Diorama& Wheat(int x, int y) { return Place(wheatPiece, x, y); }

    // Holds a finger on tile (x, y) for `seconds`, then lifts it.
    void PressTile(int x, int y, double seconds) {
        input->Press(0, ScreenOfTile(x, y));
        Seconds(seconds);
        input->Release(0);
        Frames(2);
    }
    // Two frames of 0.02, far below the 0.6 that DragTo and Lift hold to pick a piece up.
    void TapTile(int x, int y) { PressTile(x, y, 0.04); }

    // Lifts the piece on (x, y) with a long press and drops it over (tx, ty), then validates it there.
    void DragTo(int x, int y, int tx, int ty) {
        input->Press(0, ScreenOfTile(x, y));
        // Longer than the hold that lifts a piece; after a shorter press it would still be on its
        // tile when the finger starts to move.
        Seconds(0.6);
        // Ten even steps, one per frame, so the piece sees a moving finger rather than a jump;
        // step 5 is halfway. Both ends are projected anew each time, so the path stays over the
        // tiles if the camera moves.
        for (int i = 1; i <= 10; ++i) {
            const glm::vec2 a = ScreenOfTile(x, y);
            const glm::vec2 b = ScreenOfTile(tx, ty);
            input->MoveTo(0, a + (b - a) * (static_cast<float>(i) / 10.f));
            Frames(1);
        }
        Frames(10);
        // The release leaves the piece selected at the target; a test that wants it placed there
        // calls EndDrag and waits.
        input->Release(0);
        Seconds(0.3);
    }
    // Lifts the piece on (x, y) and keeps it in the air (dragged, off the grid).
    void Lift(int x, int y) {
        // The finger is still down on return, so the caller goes on to move or release it.
        input->Press(0, ScreenOfTile(x, y));
        Seconds(0.6);
    }
};

}  // namespace dioramatest
