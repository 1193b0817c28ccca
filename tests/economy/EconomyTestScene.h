// A small game scene for the request and upgrade tests: registry, HUD (money counter, requests and upgrade
// panels), experience, inventory, game manager, analytics and one farm with its request manager, all reading
// their records from the live save container. Start() runs the first frame, in which the farm gets its record.
#pragma once

#include "analytics/DesignEventTracker.h"
#include "analytics/StudioAnalytics.h"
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
#include "onboarding/Onboarding.h"
#include "ui/UIItem.h"
#include "ui/UIManager.h"
#include "ui/UIRequests.h"
#include "ui/UIUpgrade.h"

#include "platform/analytics/AnalyticsHub.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Agrimo::test {

// The icon name is built from the id, so "Honey" gets "HoneyIcon". Each call makes a new object,
// so two calls with the same id give different pointers; code that must share a resource has to
// pass the same reference on. In this scene only the money resource gets an item template.
inline ResourceDataRef MakeResource(const std::string& id, std::int64_t money, platform::TemplateRef item = nullptr) {
    return std::make_shared<const ResourceData>(ResourceData::Authored{id, money, 1, id + "Icon", std::move(item)});
}

// Use it in this order: construct, set the options and edit the records, call Start(), then
// Step(). Every record lives in the static save container, so two scenes alive at the same time
// would overwrite each other's state.
struct EconomyScene {
    // Declared first and therefore destroyed last: the components still exist while the destructor
    // body resets the save container.
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    platform::TemplateRef moneyItem = platform::MakeTemplate("MoneyItem", [](platform::SceneObject& o) {
        o.AddComponent<ItemObject>();
    });
    // Land kinds unlocked at levels 0, 2 and 3: their normal and rare resources.
    ResourceDataRef honey = MakeResource("Honey", 10), jelly = MakeResource("RoyalJelly", 40);
    ResourceDataRef wheat = MakeResource("Wheat", 4), golden = MakeResource("GoldenWheat", 20);
    ResourceDataRef apple = MakeResource("Apple", 6), redApple = MakeResource("RedApple", 30);
    // Members are initialised in declaration order, so the resources must stay above the lands and
    // above firstRequest, which copy their pointers. Moved below, they would still be unset when
    // copied.
    DioramaDataRef honeyLand = Land("HoneyLand", Type::Honey, 8.f, honey, jelly);
    DioramaDataRef wheatLand = Land("WheatLand", Type::Wheat, 3.f, wheat, golden);
    DioramaDataRef appleLand = Land("AppleLand", Type::Apple, 10.f, apple, redApple);

    // Three Honey at 10 each, a reward of 30. Start() copies it into the request manager, so a
    // test that wants another first request must set it before then.
    RequestInfo firstRequest{{{honey, 3}}, false};
    // These three switches are read only in Start(); changing them afterwards has no effect.
    bool withTutorial = false;
    bool withUpgradeList = true;
    bool unlockAtLevelZero = true;

    // Set by the constructor, whereas the pointers below stay null until Start(), and tutorial
    // stays null without withTutorial. None of them owns its object.
    platform::RecordingAnalytics* events = nullptr;
    GameManager* gm = nullptr;
    ExperienceManager* xp = nullptr;
    UpgradeManager* upgrades = nullptr;
    Inventory* inventory = nullptr;
    Onboarding* tutorial = nullptr;
    UIItem* moneyCounter = nullptr;
    UIRequests* panel = nullptr;
    UIUpgrade* upgradePanel = nullptr;
    Farm* farm = nullptr;
    RequestManager* requests = nullptr;

    static DioramaDataRef Land(const char* id, Type type, float time, ResourceDataRef r, ResourceDataRef rare) {
        DioramaData::Authored a;
        a.id = id;
        a.type = type;
        a.productionTime = time;
        a.resourceData = std::move(r);
        a.rareResourceData = std::move(rare);
        return std::make_shared<const DioramaData>(std::move(a));
    }

    static Corvel::SaveContainer& Save() { return Corvel::SaveManager::saveContainer; }
    static Corvel::SaveContainer::Progression& Progress() { return Save().progression; }
    // The constructor adds this one record; at() throws if a test has emptied the list.
    static FarmData& FarmRecord() { return Progress().farmsData.at(0); }

    EconomyScene() {
        // Clears whatever an earlier test left in the static container before the farm's record is
        // added.
        Save() = Corvel::SaveContainer{};
        Progress().farmsData.emplace_back();
        auto recording = std::make_unique<platform::RecordingAnalytics>();
        // The pointer must be taken before the move below, which leaves recording null and hands
        // ownership to the hub.
        events = recording.get();
        engine.GetService<platform::AnalyticsHub>().SetService(std::move(recording));
    }
    ~EconomyScene() { Save() = Corvel::SaveContainer{}; }

    // Builds the scene; the farm receives its record in the first frame, from the game manager.
    void Start() {
        GameResources::Authored res;
        res.moneyData = MakeResource("Money", 1, moneyItem);
        res.xpData = MakeResource("Xp", 1);
        res.resources = {honey, jelly, wheat, golden, apple, redApple};
        res.farmObjects = {{Type::Honey, nullptr, honeyLand}, {Type::Wheat, nullptr, wheatLand},
                           {Type::Apple, nullptr, appleLand}};
        engine.CreateObject("GameResources").AddComponent<GameResources>(res);
        // The time source returns one fixed moment, so results do not depend on when the test
        // runs.
        engine.CreateObject("Analytics").AddComponent<StudioAnalytics>([] {
            return SerializableDateTime::FromCivil(2024, 5, 3, 12, 0);
        });
        engine.CreateObject("PlayEvents").AddComponent<PlayEvents>();
        engine.CreateObject("Tracking").AddComponent<DesignEventTracker>();

        auto& ui = engine.CreateObject("UI");
        UIManager::Authored hud;
        moneyCounter = &engine.CreateObject("MoneyItem", &ui).AddComponent<UIItem>();
        panel = &engine.CreateObject("Requests", &ui).AddComponent<UIRequests>();
        upgradePanel = &engine.CreateObject("Upgrades", &ui).AddComponent<UIUpgrade>();
        hud.moneyItem = platform::Handle<UIItem>(moneyCounter);
        hud.uiRequests = platform::Handle<UIRequests>(panel);
        hud.uiUpgrade = platform::Handle<UIUpgrade>(upgradePanel);
        ui.AddComponent<UIManager>(std::move(hud));

        if (withTutorial) tutorial = &engine.CreateObject("Tutorial").AddComponent<Onboarding>();
        // The index is the level; each entry holds the reward for reaching it, the experience
        // needed to leave it and the land it unlocks. Reaching the wheat land at level 2 takes 10
        // + 20 = 30 experience, the apple land at level 3 takes 60.
        std::vector<ExperienceLevel> levels{{0, 10, unlockAtLevelZero ? honeyLand : nullptr}, {5, 20, nullptr}, {5, 30, wheatLand},
                                            {5, 40, appleLand}, {5, 50, nullptr},  {5, 60, nullptr}};
        xp = &engine.CreateObject("ExperienceManager").AddComponent<ExperienceManager>(std::move(levels));
        std::vector<UpgradeInfo> list;
        // Apple has no entry, which leaves one land kind without upgrades even when the list is in
        // use.
        if (withUpgradeList) list = {{Type::Honey, {"HoneyProd", "HoneySpeed"}}, {Type::Wheat, {"WheatProd", "WheatSpeed"}}};
        upgrades = &engine.CreateObject("UpgradeManager").AddComponent<UpgradeManager>(std::move(list));
        inventory = &engine.CreateObject("Inventory").AddComponent<Inventory>();
        GameManager::Authored game;
        game.experienceManager = platform::Handle<ExperienceManager>(xp);
        game.upgradeManager = platform::Handle<UpgradeManager>(upgrades);
        game.inventory = platform::Handle<Inventory>(inventory);
        game.moneyCounter = platform::Handle<ItemTarget>(moneyCounter);
        // The same panel component serves the HUD as UIRequests and the game manager as its
        // request board.
        game.requestBoard = platform::Handle<RequestBoard>(panel);
        gm = &engine.CreateObject("GameManager").AddComponent<GameManager>(game);
        HudPresenter::Authored shown;
        shown.experience = platform::Handle<ExperienceManager>(xp);
        shown.inventory = platform::Handle<Inventory>(inventory);
        shown.upgrades = platform::Handle<UpgradeManager>(upgrades);
        shown.upgradePanel = platform::Handle<UIUpgrade>(upgradePanel);
        shown.moneyCounter = platform::Handle<UIItem>(moneyCounter);
        ui.AddComponent<HudPresenter>(shown);
        // Both managers work on the live records and not on copies, so a test can read their
        // results through Progress().
        xp->LoadData(Progress().experienceData);
        inventory->LoadData(Progress().inventoryData);

        // Instantiated so that the farm finds its request manager when its components are created.
        auto& farmObject = engine.Instantiate(platform::MakeTemplate("Farm", [this](platform::SceneObject& o) {
            o.AddComponent<Farm>();
            o.AddComponent<RequestManager>(RequestInfo{}, firstRequest);
        }));
        farm = farmObject.GetComponent<Farm>();
        requests = farmObject.GetComponent<RequestManager>();
        // A step of zero seconds runs the frame without letting any game time pass.
        engine.Step(0.f);
    }

    void Step(float seconds, float dt = 0.1f) {
        // Only whole frames are run: Step(0.25f) makes three of 0.1. The small tolerance prevents
        // an extra frame when rounding leaves the sum just under the target. dt must be positive,
        // or the loop would not end.
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) engine.Step(dt);
    }

    std::vector<std::string> EventNames() const { return events->Names(); }
};

}  // namespace Agrimo::test
