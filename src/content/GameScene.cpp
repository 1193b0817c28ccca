#include "content/GameScene.h"

#include "analytics/DesignEventTracker.h"
#include "analytics/StudioAnalytics.h"
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/LandKinds.h"
#include "core/Layer.h"
#include "core/Localization.h"
#include "core/PlayEvents.h"
#include "core/SaveManager.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"
#include "economy/RequestManager.h"
#include "economy/UpgradeManager.h"
#include "grid/GridManager.h"
#include "grid/GridProgression.h"
#include "grid/SpawnManager.h"
#include "hud/HudPresenter.h"
#include "input/CameraController.h"
#include "input/InputManager.h"
#include "ui/UIInventory.h"
#include "ui/UIItem.h"
#include "ui/UILevelUpPopup.h"
#include "ui/UIManager.h"
#include "ui/UIProgressBar.h"
#include "ui/UIRequests.h"
#include "ui/UISettings.h"
#include "ui/UISurveyPopup.h"
#include "ui/UITransition.h"
#include "ui/UIUpgrade.h"

#include "content/GameShaders.h"
#include "content/HudFeedback.h"
#include "content/HudFrame.h"
#include "content/HudPanels.h"
#include "content/HudTutorial.h"
#include "content/SoundBank.h"
#include "content/SpriteArt.h"
#include "content/SpriteTable.h"
#include "content/Templates.h"
#include "core/GameCues.h"
#include "dioramas/DioramaGroupManager.h"
#include "content/FarmLayout.h"
#include "onboarding/OnboardingShowNextLevel.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioService.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/RigStateSelector.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/SceneObject.h"
#include "platform/input/PointerEvents.h"
#include "platform/storage/StorageService.h"
#include "platform/ui/Image.h"

#include <glm/vec3.hpp>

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

// Where resource items fly, in front of the main camera (its local space: x right, y up, z forward).
constexpr glm::vec3 kItemsTargetAt{1.5f, -2.8f, 10.f};

// The gameplay view: behind and above the camera target, looking down at it.
constexpr glm::vec3 kInGameOffset{0.f, 22.f, -14.f};
constexpr glm::vec3 kExpansionOffset{0.f, 12.f, -8.f};
constexpr glm::vec3 kAerialOffset{0.f, 48.f, -30.f};
constexpr float kExpansionPitch = 56.f;
// Pan factor (world units per pixel of slide per second of frame time): at 60 frames a second and the start
// field of view of 40 degrees on a 1920-pixel-tall screen, a slide moves the ground by about as much as the
// finger (from the rig's 26-unit distance: 2 x 26 x tan 20 degrees over 1920 pixels, times 60, between the
// factor for x and the larger one for z, which the view's slant stretches).
constexpr float kPanSpeed = 0.65f;
constexpr float kCameraBlend = 1.f;

struct CameraRig {
    platform::Camera* mainCamera = nullptr;
};

// The main camera follows the live rig through its brain; the animator's triggers pick the rig.
CameraRig BuildCameras(platform::SceneObject& cameras) {
    auto& engine = cameras.GetEngine();
    auto& target = engine.CreateObject("CameraTarget", &cameras);

    auto& mainObject = engine.CreateObject("MainCamera", &cameras);
    auto& mainCamera = mainObject.AddComponent<platform::Camera>();
    mainCamera.isMain = true;
    auto& brain = mainObject.AddComponent<platform::CameraBrain>();
    brain.defaultBlend = kCameraBlend;
    auto& uiCamera = engine.CreateObject("UICamera", &cameras).AddComponent<platform::Camera>();
    // The HUD's camera sees only the UI layer: drawing the world too would paint the farm a second time,
    // from the camera rig's root, over the main camera's picture.
    uiCamera.cullingMask = platform::LayerTable::Bit(engine.Layers().IndexOf(Layer::Names[2]));

    auto rig = [&](const char* name, const glm::vec3& offset, bool look) -> platform::VirtualCamera& {
        auto& v = engine.CreateObject(name, &cameras).AddComponent<platform::VirtualCamera>();
        v.follow = target.GetHandle();
        v.followOffset = offset;
        if (look) v.lookAt = target.GetHandle();
        v.fieldOfView = 40.f;
        return v;
    };
    auto& inGame = rig("InGameRig", kInGameOffset, true);
    // Follows what it is shown at run time; without a look-at it keeps its own downward pitch.
    auto& expansion = rig("ExpansionRig", kExpansionOffset, false);
    expansion.follow.Reset();
    expansion.GetTransform().SetEulerAngles({kExpansionPitch, 0.f, 0.f});
    auto& aerial = rig("AerialRig", kAerialOffset, true);

    static const auto controller = [] {
        auto c = std::make_shared<platform::AnimatorController>("CameraModes");
        const char* states[][2] = {{CameraController::InGame, "InGame"},
                                   {CameraController::ShowExpansion, "Expansion"},
                                   {CameraController::Aerial, "Aerial"}};
        for (const auto& s : states) c->AddTrigger(s[0]);
        for (const auto& s : states) c->AddState(s[1]);
        // A trigger for the view already shown must still be used up, or it would stay set and pull the
        // camera back to that view as soon as another one is asked for.
        for (const auto& s : states) c->AddAnyStateTransition(s[1]).Trigger(s[0]).CanTransitionToSelf(true);
        c->SetDefaultState("InGame");
        return std::shared_ptr<const platform::AnimatorController>(c);
    }();
    auto& animator = cameras.AddComponent<platform::Animator>(controller);
    auto& selector = cameras.AddComponent<platform::RigStateSelector>();
    selector.SetAnimator(HandleOf(animator));
    selector.Map("InGame", HandleOf(inGame));
    selector.Map("Expansion", HandleOf(expansion));
    selector.Map("Aerial", HandleOf(aerial));

    auto& camera = cameras.AddComponent<CameraController>();
    camera.cameraModeAnimator = HandleOf(animator);
    camera.inGameCamera = HandleOf(inGame);
    camera.expansionCamera = HandleOf(expansion);
    camera.cameraTarget = target.GetHandle();
    camera.movSpeed = kPanSpeed;
    camera.mainCamera = HandleOf(mainCamera);
    camera.uiCamera = HandleOf(uiCamera);
    return {&mainCamera};
}

}  // namespace

Localization::Authored GameScene::Texts(const GameContent& content) {
    Localization::Authored a;
    for (const auto& table : content.texts) {
        a.languages.push_back({table.language, Localization::Table(table.entries.begin(), table.entries.end())});
    }
    return a;
}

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
        d.popupHeight = l.popupHeight;
        if (parts.mergeLand) d.mergeLandPrefab = parts.mergeLand(d);
        if (parts.landPiece) d.poolPrefab = parts.landPiece(d);
        auto data = std::make_shared<const DioramaData>(d);
        lands.emplace(l.id, FarmObjectList{l.type, data->PoolPrefab(), data});
    }
    for (const auto& id : content.inventoryBar) a.farmObjects.push_back(lands.at(id));
    auto toInfo = [&byId](const RequestRecord& r) {
        std::vector<RequestInfo::Request> costs;
        for (const auto& c : r.currenciesCost) costs.push_back({byId.at(c.resource), c.count});
        RequestInfo info(std::move(costs), r.isVip);
        info.id = r.id;
        return info;
    };
    auto requests = std::make_shared<const std::pair<RequestInfo, RequestInfo>>(toInfo(content.requestInfoTemplate),
                                                                                toInfo(content.firstRequest));
    for (const auto& f : content.farms) {
        platform::TemplateRef tmpl = FarmTemplate(f);
        if (parts.farmExtras || parts.tileMarker) {
            // Wrap the farm's own builder so the extras see a complete farm root, before its creation calls.
            tmpl = platform::MakeTemplate(f.name, [tmpl, f, extras = parts.farmExtras,
                                                   marker = parts.tileMarker](platform::SceneObject& root) {
                tmpl->Build(root);
                if (auto* grid = root.GetComponent<GridManager>(); grid && marker) grid->tileVisual = marker;
                if (extras) extras(root, f);
            });
        }
        // The farm's request manager gets the authored request templates once the farm is built.
        tmpl = platform::MakeTemplate(f.name, [tmpl, requests](platform::SceneObject& root) {
            tmpl->Build(root);
            if (auto* manager = root.GetComponent<RequestManager>()) {
                manager->requestInfoTemplate = requests->first;
                manager->firstRequest = requests->second;
            }
        });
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
        // The grid centres itself on its root; shifted so tile (x, y) is centred on (x, 0, y) tile sizes, which
        // is where the farm's camera framing expects it.
        const float shift = float(f.columns / 2) * f.tileSize - half;
        grid.gridOffset = glm::vec3(shift, 0.f, shift);
        grid.gridMesh = gridMesh.GetHandle();
        grid.objectsParent = objects.GetHandle();
        grid.gridProgression = HandleOf(progression);
        FarmLayout::Build(root, f);
        root.AddComponent<OnboardingShowNextLevel>();
    });
}

Corvel::SaveLimits GameScene::SaveLimitsOf(const GameContent& content) {
    Corvel::SaveLimits limits;
    limits.farmCount = content.farms.size();
    for (const auto& f : content.farms) limits.grids.push_back({f.columns, f.rows});
    limits.levelCount = content.levels.size();
    limits.resourceIds.emplace();
    for (const auto& r : content.resources) limits.resourceIds->insert(r.id);
    limits.placeableKinds.emplace();
    for (const auto& id : content.inventoryBar) {
        if (const LandRecord* land = content.FindLand(id)) limits.placeableKinds->insert(land->type);
    }
    return limits;
}

platform::TemplateRef GameScene::SceneTemplate(const GameContent& content, const Parts& parts) {
    // The save is read with the authored kinds: their names and numbers, their upgrade cost steps.
    std::vector<LandKind> kinds;
    for (const auto& l : content.lands) kinds.push_back({l.type, l.typeName, l.upgradeCostStep});
    LandKinds::Install(kinds);
    auto resources = std::make_shared<GameResources::Authored>(BuildResources(content, parts));
    auto group = parts.group;
    auto shared = std::make_shared<const GameContent>(content);
    return platform::MakeTemplate(SceneName, [resources, content, group, shared, parts](platform::SceneObject& root) {
        auto& engine = root.GetEngine();
        auto child = [&](const char* name, platform::SceneObject* parent = nullptr) -> platform::SceneObject& {
            return engine.CreateObject(name, parent ? parent : &root);
        };
        // Creation runs in this order: persistence and the registry first, then the game manager so that
        // the managers and widgets after it can subscribe to its events.
        // The texts first: every widget after it writes its labels in the player's language.
        child("Localization").AddComponent<Localization>(Texts(content));
        child("Persistence").AddComponent<Corvel::SaveManager>(SaveLimitsOf(content));
        auto& analytics = child("Analytics");
        analytics.AddComponent<StudioAnalytics>();
        auto& cues = child("Cues");
        cues.AddComponent<GameCues>();
        cues.AddComponent<PlayEvents>();
        analytics.AddComponent<DesignEventTracker>();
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
        // Every land kind of the inventory bar can be upgraded; the panel's sprites are named after its icon.
        std::vector<UpgradeInfo> upgradable;
        for (const auto& f : resources->farmObjects) {
            if (!f.landData) continue;
            upgradable.push_back({f.type, {f.landData->Icon() + "_productivity", f.landData->Icon() + "_speed"}});
        }
        auto& upgrades = child("UpgradeManager").AddComponent<UpgradeManager>(std::move(upgradable));
        auto& inventory = child("Inventory").AddComponent<Inventory>();
        auto& spawner = child("SpawnManager").AddComponent<SpawnManager>();
        auto& levelParent = child("Level");
        auto& groups = child("DioramaGroups").AddComponent<DioramaGroupManager>();
        groups.groupPrefab = group;

        auto& cameras = child("Cameras");
        CameraRig rig = BuildCameras(cameras);
        child("Input").AddComponent<InputManager>();

        // The HUD is drawn in front of the main camera, so its counters have world positions where they show;
        // resource items fly to a point that rides with the camera too.
        auto& view = rig.mainCamera->GetSceneObject();
        auto& ui = child("UI");
        UIManager::Authored hud;
        auto& itemsTarget = child("ItemsTarget", &view);
        itemsTarget.GetTransform().SetLocalPosition(kItemsTargetAt);
        hud.itemTarget = itemsTarget.GetHandle();
        auto& hudCanvas = HudFrame::BuildCanvas(ui, rig.mainCamera);
        HudFrame::Build(ui, hudCanvas, resources->farmObjects.size(), hud);
        HudPanels::Build(hudCanvas, hud);
        if (auto* settings = hudCanvas.GetComponentInChildren<UISettings>(true)) {
            settings->startOver = [&engine, shared, parts] { StartOver(engine, shared, parts); };
        }
        const UIManager::Authored widgets = hud;
        ui.AddComponent<UIManager>(std::move(hud));
        ui.AddComponent<HudPresenter>(HudPresenter::Authored{
            HandleOf(experience), HandleOf(inventory), HandleOf(upgrades), widgets.progressBar, widgets.levelUpPopup,
            widgets.uiInventory, widgets.uiUpgrade, widgets.moneyItem, HandleOf(gameManager), widgets.uiSurveyPopup});
        HudTutorial::Build(ui);
        HudFeedback::Build(child("Feedback", &ui), hudCanvas, content.feedback);

        GameManager::Authored game;
        game.levelParent = levelParent.GetHandle();
        game.spawnManager = HandleOf(spawner);
        game.experienceManager = HandleOf(experience);
        game.upgradeManager = HandleOf(upgrades);
        game.inventory = HandleOf(inventory);
        game.moneyCounter = platform::Handle<ItemTarget>(widgets.moneyItem.Get());
        game.requestBoard = platform::Handle<RequestBoard>(widgets.uiRequests.Get());
        game.experienceBar = platform::Handle<ItemTarget>(widgets.progressBar.Get());
        game.itemsTarget = widgets.itemTarget;
        game.cover = platform::Handle<FarmCover>(widgets.uiTransition.Get());
        gameManager.SetAuthored(std::move(game));
    });
}

void GameScene::StartOver(platform::Engine& engine, std::shared_ptr<const GameContent> content, Parts parts) {
    // The game put aside holds the latest progress, as a pause would have saved it.
    if (auto* game = GameManager::Instance()) game->SaveData();
    Corvel::SaveManager::PutStoredGameAside();
    engine.GetService<platform::StorageService>().FlushNow();
    if (platform::SceneObject* root = engine.Find(SceneName)) engine.Destroy(*root);
    // The new scene is built once the old one is gone (after this frame's destroy queue), so no manager of
    // the old game holds a record of the new one.
    auto hook = std::make_shared<platform::Engine::HookId>();
    *hook = engine.AddFrameHook(platform::FramePhase::EndOfFrame, [&engine, content, parts, hook] {
        engine.RemoveFrameHook(*hook);
        engine.Instantiate(SceneTemplate(*content, parts));
    });
}

platform::SceneObject& GameScene::Build(platform::Engine& engine, const GameContent& content) {
    return Build(engine, content, Templates::Parts(content));
}

platform::SceneObject& GameScene::Build(platform::Engine& engine, const GameContent& content, const Parts& parts) {
    DefineLayers(engine.Layers());
    // The looks the game's materials name.
    GameShaders::Register(engine.GetService<platform::ShaderLibrary>());
    // Only the pictures' descriptions: a renderer rasterises them when it first draws.
    SpriteArt::Install(engine, SpriteTable::Build(content));
    // Presses reach the pieces under the finger through the pointer events.
    engine.GetService<platform::PointerEvents>();
    // Rendered a slice per frame from now on; the short sounds are ready long before anyone plays them.
    SoundBank::Install(engine.GetService<platform::AudioService>());
    return engine.Instantiate(SceneTemplate(content, parts));
}

}  // namespace Agrimo
