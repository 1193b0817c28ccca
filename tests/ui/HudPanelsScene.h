// A small game scene for the HUD panel tests: registry, a screen-space canvas with the panels built as the
// game builds them, the money counter, experience, upgrades, inventory, game manager and one farm with its
// request manager. Touches go through the scripted input and the pointer event system.
#pragma once

#include "analytics/DesignEventTracker.h"
#include "analytics/StudioAnalytics.h"
#include "content/HudPanels.h"
#include "core/TextTablesScene.h"
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/PlayEvents.h"
#include "core/SaveManager.h"
#include "dioramas/ItemObject.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"
#include "economy/RequestManager.h"
#include "economy/UpgradeManager.h"
#include "hud/HudPresenter.h"
#include "ui/UIItem.h"
#include "ui/UIManager.h"
#include "ui/UIRequests.h"
#include "ui/UISurveyPopup.h"
#include "ui/UITransition.h"

#include "platform/analytics/AnalyticsHub.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/PointerEvents.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/pool/ObjectPool.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace Agrimo::test {

// Gives a test a running engine with the HUD and its managers wired together, driven by a manual
// clock and scripted touches. Construction resets the global save and requests the services; a
// test may then edit Save() before calling Start, which builds the objects, hands the saved
// experience and inventory to their managers and runs the first frame. After that the test taps,
// steps time and reads the public pointers, which stay null until Start. The save is static, so
// two scenes alive at once would overwrite each other's data.
struct HudPanelsScene {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    // Members initialise in declaration order, so the engine has to stay first: this line already
    // asks it for a service, and the lands and levels below likewise use members declared before
    // them.
    platform::ScriptedInput& input = engine.GetService<platform::TouchInput>().UseSource<platform::ScriptedInput>();
    platform::TemplateRef moneyItem = platform::MakeTemplate("MoneyItem", [](platform::SceneObject& o) {
        o.AddComponent<ItemObject>();
    });
    ResourceDataRef honey = Resource("Honey", 10), jelly = Resource("RoyalJelly", 40);
    ResourceDataRef wheat = Resource("Wheat", 4), golden = Resource("GoldenWheat", 20);
    DioramaDataRef honeyLand = Land("HoneyLand", Type::Honey, 8.f, honey, jelly);
    DioramaDataRef wheatLand = Land("WheatLand", Type::Wheat, 3.f, wheat, golden);
    // Level 0 unlocks Honey, level 2 Wheat.
    std::vector<ExperienceLevel> levels{{0, 10, honeyLand}, {15, 20, nullptr}, {40, 30, wheatLand},
                                        {5, 40, nullptr},   {5, 50, nullptr},   {5, 60, nullptr}};

    GameManager* gm = nullptr;
    ExperienceManager* xp = nullptr;
    UpgradeManager* upgrades = nullptr;
    Inventory* inventory = nullptr;
    UIItem* moneyCounter = nullptr;
    UIManager* hud = nullptr;
    Farm* farm = nullptr;
    RequestManager* requests = nullptr;

    // Derives the icon from the id, so "Honey" gets "HoneyIcon". The last field, the item
    // template, stays null here; only the money resource built in Start carries one.
    static ResourceDataRef Resource(const std::string& id, std::int64_t money) {
        return std::make_shared<const ResourceData>(ResourceData::Authored{id, money, 1, id + "Icon", nullptr});
    }
    // The shared pointers are taken by value and moved on, so a land refers to the very same
    // resource objects the scene keeps in honey, wheat and the others.
    static DioramaDataRef Land(const char* id, Type type, float time, ResourceDataRef r, ResourceDataRef rare) {
        DioramaData::Authored a;
        a.id = id;
        a.type = type;
        a.productionTime = time;
        a.resourceData = std::move(r);
        a.rareResourceData = std::move(rare);
        a.icon = std::string(id) + "Icon";
        return std::make_shared<const DioramaData>(std::move(a));
    }
    static Corvel::SaveContainer& Save() { return Corvel::SaveManager::saveContainer; }
    // at(0) throws if there is no farm record, so a test that clears the list must put one back
    // before Start.
    static FarmData& FarmRecord() { return Save().progression.farmsData.at(0); }

    HudPanelsScene() {
        // Clears what an earlier test may have left in the static save; the next line adds the one
        // farm record that FarmRecord and Start depend on.
        Save() = Corvel::SaveContainer{};
        Save().progression.farmsData.emplace_back();
        engine.GetService<platform::AnalyticsHub>().SetService(std::make_unique<platform::RecordingAnalytics>());
        engine.GetService<platform::PointerEvents>();
        engine.GetService<platform::UiSystem>();
        AddTexts(engine);
    }
    // Leaves a default save behind, so that later tests in the same process do not inherit this
    // one's progress.
    ~HudPanelsScene() { Save() = Corvel::SaveContainer{}; }

    // Builds the scene; the farm receives its record (and money) in the first frame.
    void Start(std::int64_t money = 50) {
        // Overwrites any money a test has set in the record beforehand; pass the amount to Start
        // instead.
        FarmRecord().money = money;
        GameResources::Authored res;
        res.moneyData = std::make_shared<const ResourceData>(ResourceData::Authored{"Money", 1, 0, "Money", moneyItem});
        res.xpData = Resource("Xp", 1);
        res.resources = {honey, jelly, wheat, golden};
        res.farmObjects = {{Type::Honey, nullptr, honeyLand}, {Type::Wheat, nullptr, wheatLand}};
        engine.CreateObject("GameResources").AddComponent<GameResources>(res);
        // A constant time source keeps whatever is derived from this clock the same on every run.
        engine.CreateObject("Analytics").AddComponent<StudioAnalytics>([] {
            return SerializableDateTime::FromCivil(2024, 5, 3, 12, 0);
        });

        auto& canvasObject = engine.CreateObject("Canvas");
        canvasObject.AddComponent<platform::Canvas>();
        auto& scaler = canvasObject.AddComponent<platform::CanvasScaler>();
        scaler.scaleMode = platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        platform::RectTransform::Of(canvasObject);
        UIManager::Authored parts;
        auto& moneyObject = engine.CreateObject("MoneyItem", &canvasObject);
        platform::RectTransform::Of(moneyObject).SetAnchoredPosition({-300.f, 880.f});
        moneyCounter = &moneyObject.AddComponent<UIItem>();
        parts.moneyItem = platform::Handle<UIItem>(moneyCounter);
        HudPanels::Build(canvasObject, parts);
        // Build has filled in the widget handles by now and the move below gives parts away, so a
        // copy is kept for wiring the game manager and the presenter.
        const UIManager::Authored widgets = parts;
        hud = &canvasObject.AddComponent<UIManager>(std::move(parts));
        engine.CreateObject("PlayEvents").AddComponent<PlayEvents>();
        engine.CreateObject("Tracking").AddComponent<DesignEventTracker>();

        // First, so that the managers find it at their creation.
        gm = &engine.CreateObject("GameManager").AddComponent<GameManager>();
        xp = &engine.CreateObject("ExperienceManager").AddComponent<ExperienceManager>(levels);
        upgrades = &engine.CreateObject("UpgradeManager").AddComponent<UpgradeManager>(std::vector<UpgradeInfo>{
            {Type::Honey, {"HoneyProd", "HoneySpeed"}}, {Type::Wheat, {"WheatProd", "WheatSpeed"}}});
        inventory = &engine.CreateObject("Inventory").AddComponent<Inventory>();
        GameManager::Authored game;
        game.experienceManager = platform::Handle<ExperienceManager>(xp);
        game.upgradeManager = platform::Handle<UpgradeManager>(upgrades);
        game.inventory = platform::Handle<Inventory>(inventory);
        game.moneyCounter = platform::Handle<ItemTarget>(moneyCounter);
        game.requestBoard = platform::Handle<RequestBoard>(widgets.uiRequests.Get());
        game.cover = platform::Handle<FarmCover>(widgets.uiTransition.Get());
        // The game manager was created without links because the other managers did not exist yet;
        // it gets them here, before the first frame.
        gm->SetAuthored(game);
        canvasObject.AddComponent<HudPresenter>(HudPresenter::Authored{
            platform::Handle<ExperienceManager>(xp), platform::Handle<Inventory>(inventory),
            platform::Handle<UpgradeManager>(upgrades), widgets.progressBar, widgets.levelUpPopup, widgets.uiInventory,
            widgets.uiUpgrade, widgets.moneyItem, platform::Handle<GameManager>(gm), widgets.uiSurveyPopup});
        // Loaded once the presenter is attached and before the farm exists, so both managers have
        // been given their saved state when the first frame runs.
        xp->LoadData(Save().progression.experienceData);
        inventory->LoadData(Save().progression.inventoryData);

        auto& farmObject = engine.Instantiate(platform::MakeTemplate("Farm", [](platform::SceneObject& o) {
            Farm::Authored fa;
            fa.maxLevel = 6;
            o.AddComponent<Farm>(fa);
            o.AddComponent<RequestManager>(RequestInfo{}, RequestInfo{});
        }));
        farm = farmObject.GetComponent<Farm>();
        requests = farmObject.GetComponent<RequestManager>();
        // A zero-length frame lets the new objects start without advancing time, so the farm
        // already has its record when FarmBegin announces it.
        engine.Step(0.f);
        gm->FarmBegin.Raise(*farm);
    }

    void Frames(int n) { engine.StepFrames(n, 1.0 / 60.0); }
    void Seconds(double s) { engine.StepSeconds(s, 1.0 / 60.0); }

    // A tap in the middle of a UI element, through the touch source and the pointer event system.
    void Tap(platform::SceneObject& element) { TapAt(platform::RectTransform::Of(element).ScreenRect().Center()); }
    // The three frames let the scripted touch play out before the caller checks the result. They
    // also advance the clock by 0.05 s, which counts in tests that measure time.
    void TapAt(const glm::vec2& screenPoint) {
        input.Tap(screenPoint);
        Frames(3);
    }
    // Counts the pooled copies of the template that Start gives to the money resource, so the same
    // moneyItem must be used in both places.
    std::size_t MoneyItemsInFlight() { return engine.GetService<platform::ObjectPool>().InUseCount(moneyItem); }
};

}  // namespace Agrimo::test
