#include "content/GameScene.h"

#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/Layer.h"
#include "core/SaveManager.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"
#include "economy/RequestManager.h"
#include "economy/UpgradeManager.h"
#include "grid/GridManager.h"
#include "grid/GridProgression.h"
#include "grid/SpawnManager.h"
#include "input/CameraController.h"
#include "input/InputManager.h"
#include "ui/UIInventory.h"
#include "ui/UIItem.h"
#include "ui/UILevelUpPopup.h"
#include "ui/UIManager.h"
#include "ui/UIProgressBar.h"
#include "ui/UISurveyPopup.h"
#include "ui/UITransition.h"

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"

#include <map>

namespace Agrimo {

namespace {

template <class T>
platform::Handle<T> HandleOf(T& t) {
    return platform::Handle<T>(&t);
}

ResourceDataRef MakeResource(const ResourceRecord& r, const GameScene::Parts& parts) {
    return std::make_shared<const ResourceData>(ResourceData::Authored{
        r.id, r.moneyValue, r.expValue, r.icon, parts.flyingItem ? parts.flyingItem(r) : nullptr});
}

}  // namespace

void GameScene::DefineLayers(platform::LayerTable& table) {
    int index = 8;
    for (const char* name : Layer::Names) table.Define(index++, name);
    Layer::Load(table);
}

GameResources::Authored GameScene::BuildResources(const GameContent& content, const Parts& parts) {
    GameResources::Authored a;
    a.moneyData = MakeResource(content.money, parts);
    a.xpData = MakeResource(content.xp, parts);
    std::map<std::string, ResourceDataRef> byId;
    for (const auto& r : content.resources) {
        a.resources.push_back(MakeResource(r, parts));
        byId.emplace(r.id, a.resources.back());
    }
    std::map<std::string, FarmObjectList> lands;
    for (const auto& l : content.lands) {
        DioramaData::Authored d;
        d.id = l.id;
        d.type = l.type;
        d.productionTime = l.productionTime;
        d.price = l.price;
        d.resourceData = byId.at(l.resource);
        d.rareResourceData = byId.at(l.rareResource);
        d.icon = l.icon;
        d.units = l.units;
        if (parts.mergeLand) d.mergeLandPrefab = parts.mergeLand(d);
        if (parts.landPiece) d.poolPrefab = parts.landPiece(d);
        auto data = std::make_shared<const DioramaData>(d);
        lands.emplace(l.id, FarmObjectList{l.type, data->PoolPrefab(), data});
    }
    for (const auto& id : content.inventoryBar) a.farmObjects.push_back(lands.at(id));
    for (const auto& f : content.farms) {
        platform::TemplateRef tmpl = FarmTemplate(f);
        if (parts.farmExtras) {
            // Wrap the farm's own builder so the extras see a complete farm root.
            tmpl = platform::MakeTemplate(f.name, [tmpl, f, extras = parts.farmExtras](platform::SceneObject& root) {
                tmpl->Build(root);
                extras(root, f);
            });
        }
        a.farms.push_back(std::move(tmpl));
    }
    return a;
}

platform::TemplateRef GameScene::FarmTemplate(const FarmRecord& f) {
    return platform::MakeTemplate(f.name, [f](platform::SceneObject& root) {
        auto& engine = root.GetEngine();
        Farm::Authored a;
        a.index = f.index;
        a.maxLevel = f.maxLevel;
        a.cameraInitialPosition = f.cameraInitialPosition;
        a.cameraInitialZoom = f.cameraInitialZoom;
        a.cameraZoomMin = f.cameraZoomMin;
        a.cameraZoomMax = f.cameraZoomMax;
        a.cameraMinBounds = f.cameraMinBounds;
        a.cameraMaxBounds = f.cameraMaxBounds;
        a.canMoveCamera = f.canMoveCamera;
        a.canZoomCamera = f.canZoomCamera;
        root.AddComponent<Farm>(a);

        auto& progression = root.AddComponent<GridProgression>();
        root.AddComponent<RequestManager>();
        auto& gridMesh = engine.CreateObject("GridMesh", &root);
        const float half = 0.5f * f.tileSize;
        gridMesh.GetTransform().SetLocalPosition(
            {half * float(f.columns - 1), 0.f, half * float(f.rows - 1)});
        gridMesh.SetActive(false);
        auto& objects = engine.CreateObject("Objects", &root);
        auto& grid = root.AddComponent<GridManager>();
        grid.numberOfColumns = f.columns;
        grid.numberOfRows = f.rows;
        grid.tileSize = f.tileSize;
        grid.gridMesh = gridMesh.GetHandle();
        grid.objectsParent = objects.GetHandle();
        grid.gridProgression = HandleOf(progression);
    });
}

platform::TemplateRef GameScene::SceneTemplate(const GameContent& content, const Parts& parts) {
    auto resources = std::make_shared<GameResources::Authored>(BuildResources(content, parts));
    return platform::MakeTemplate("Game", [resources, content](platform::SceneObject& root) {
        auto& engine = root.GetEngine();
        auto child = [&](const char* name, platform::SceneObject* parent = nullptr) -> platform::SceneObject& {
            return engine.CreateObject(name, parent ? parent : &root);
        };
        // Creation runs in this order: persistence and the registry first, then the game manager so that
        // the managers and widgets after it can subscribe to its events.
        child("Persistence").AddComponent<Corvel::SaveManager>();
        child("GameResources").AddComponent<GameResources>(*resources);
        auto& gameManager = child("GameManager").AddComponent<GameManager>();

        std::vector<ExperienceLevel> levels;
        for (const auto& l : content.levels) {
            DioramaDataRef unlocked;
            for (const auto& f : resources->farmObjects) {
                if (f.landData && f.landData->ID() == l.unlocks) unlocked = f.landData;
            }
            levels.push_back({l.moneyReward, l.xpTarget, unlocked});
        }
        auto& experience = child("ExperienceManager").AddComponent<ExperienceManager>(std::move(levels));
        auto& upgrades = child("UpgradeManager").AddComponent<UpgradeManager>();
        auto& inventory = child("Inventory").AddComponent<Inventory>();
        auto& spawner = child("SpawnManager").AddComponent<SpawnManager>();
        auto& levelParent = child("Level");

        auto& cameras = child("Cameras");
        auto& target = child("CameraTarget", &cameras);
        auto& mainCamera = child("MainCamera", &cameras).AddComponent<platform::Camera>();
        auto& uiCamera = child("UICamera", &cameras).AddComponent<platform::Camera>();
        auto& camera = cameras.AddComponent<CameraController>();
        camera.cameraTarget = target.GetHandle();
        camera.mainCamera = HandleOf(mainCamera);
        camera.uiCamera = HandleOf(uiCamera);
        child("Input").AddComponent<InputManager>();

        auto& ui = child("UI");
        UIManager::Authored hud;
        hud.moneyItem = HandleOf(child("MoneyItem", &ui).AddComponent<UIItem>());
        hud.itemTarget = child("ItemsTarget", &ui).GetHandle();
        hud.uiInventory = HandleOf(child("Inventory", &ui).AddComponent<UIInventory>());
        hud.progressBar = HandleOf(child("ProgressBar", &ui).AddComponent<UIProgressBar>(1.f));
        hud.levelUpPopup = HandleOf(child("LevelUpPopup", &ui).AddComponent<UILevelUpPopup>());
        hud.uiSurveyPopup = HandleOf(child("SurveyPopup", &ui).AddComponent<UISurveyPopup>());
        hud.uiTransition = HandleOf(child("Transition", &ui).AddComponent<UITransition>());
        ui.AddComponent<UIManager>(std::move(hud));

        gameManager.SetAuthored({levelParent.GetHandle(), HandleOf(spawner), HandleOf(experience),
                                 HandleOf(upgrades), HandleOf(inventory)});
    });
}

platform::SceneObject& GameScene::Build(platform::Engine& engine, const GameContent& content, const Parts& parts) {
    DefineLayers(engine.Layers());
    return engine.Instantiate(SceneTemplate(content, parts));
}

}  // namespace Agrimo
