// The real game scene, headless, over a memory store, driven by scripted touches through the pointer events:
// the fixture of the scenario tests. Restarts keep the store's contents, as a restart of the application
// does; screen points come from the main camera for the farm and from the HUD's rectangles for the HUD.
#pragma once

#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "content/ShippedContent.h"
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/SaveContainer.h"
#include "core/SaveManager.h"
#include "dioramas/Diorama.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"
#include "grid/GridManager.h"
#include "input/InputManager.h"
#include "ui/InventoryButton.h"
#include "ui/UIDiorama.h"
#include "ui/UIDioramaSelection.h"
#include "ui/UIInventory.h"
#include "ui/UILevelUpPopup.h"
#include "ui/UIManager.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/PointerEvents.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"
#include "platform/log/Log.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace scenario {

using namespace Agrimo;

inline constexpr double Dt = 1.0 / 30.0;

inline const GameContent& Content() { return Agrimo::test::ShippedContent(); }

struct GameSession : ::testing::Test {
    // The content the game is built from: the shipped data unless a test plays other data.
    const GameContent* content = &Content();
    platform::KeyValueStore::Values persisted;
    std::unique_ptr<platform::Engine> engine;
    platform::MemoryKeyValueStore* store = nullptr;
    platform::ScriptedInput* input = nullptr;
    platform::LogCapture log;

    ~GameSession() override { engine.reset(); }

    // A new engine over the store contents left by the previous one (a restart of the application).
    void Start() {
        Boot();
        // The first load waits, then the covering transition takes a second, then the camera blend settles.
        Seconds(3.0);
    }
    // The same, stopped before the first frame.
    void Boot() {
        if (engine) {
            store->Flush();
            persisted = store->Persisted();
            engine.reset();
        }
        engine = std::make_unique<platform::Engine>(std::make_unique<platform::ManualClock>(), 7);
        auto s = std::make_unique<platform::MemoryKeyValueStore>(persisted);
        store = s.get();
        engine->GetService<platform::StorageService>().SetStore(std::move(s));
        input = &engine->GetService<platform::TouchInput>().UseSource<platform::ScriptedInput>();
        GameScene::Build(*engine, *content);
    }
    // The save the store holds on disk (what a restart would read).
    Corvel::SaveContainer StoredSave() const {
        Corvel::SaveContainer c;
        platform::ReadErrors errors;
        const auto& values = store->Persisted();
        const auto it = values.find(Corvel::SaveManager::PlayerPrefKey);
        if (it == values.end() || !Corvel::SaveContainer::FromText(it->second, c, errors)) {
            throw std::runtime_error("no readable save in the store");
        }
        return c;
    }
    // A restart over the given save text instead of the one the store holds.
    void StartWith(const Corvel::SaveContainer& container) {
        if (engine) {
            store->Flush();
            persisted = store->Persisted();
            engine.reset();
        }
        persisted[std::string(Corvel::SaveManager::PlayerPrefKey)] = container.ToText();
        Start();
    }
    // A save whose tutorial is over, so that a test sees only what it does itself.
    static Corvel::SaveContainer TutorialDone() {
        Corvel::SaveContainer c;
        c.appVersion = "0.4";
        c.progression.onBoardingStep = 5;
        return c;
    }

    void Seconds(double s) { engine->StepSeconds(s, Dt); }
    void Frames(int n) { engine->StepFrames(n, Dt); }

    Agrimo::GameManager& Game() { return *Agrimo::GameManager::Instance(); }
    Agrimo::Farm& CurrentFarm() { return *Agrimo::Farm::Current(); }
    GridManager& Grid() { return *CurrentFarm().GetGridManager(); }
    Agrimo::Inventory& Stock() { return *Game().GetInventory(); }
    Agrimo::ExperienceManager& Experience() { return *Game().GetExperienceManager(); }
    Agrimo::UIManager& Hud() { return *Agrimo::UIManager::Instance(); }
    GridManager::Tile& T(int x, int y) { return *Grid().TileAt(x, y); }
    Diorama* PieceOn(int x, int y) { return dynamic_cast<Diorama*>(T(x, y).GridObject()); }

    glm::vec2 ScreenOf(const glm::vec3& world) {
        const glm::vec3 s = platform::Camera::Main(*engine)->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    glm::vec3 CenterOf(int x, int y) { return T(x, y).GetTransform().Position() + T(x, y).GetTileCenter(); }
    glm::vec2 ScreenOfTile(int x, int y) { return ScreenOf(CenterOf(x, y)); }
    static glm::vec2 ScreenOf(const platform::Component& ui) {
        return platform::RectTransform::Of(ui.GetSceneObject()).ScreenRect().Center();
    }

    void Tap(const glm::vec2& at) {
        input->Press(0, at);
        Frames(1);
        input->Release(0);
        Frames(2);
    }

    Agrimo::InventoryButton& BarButton(const std::string& landId) {
        for (const auto& b : Hud().UIInventory()->buttons) {
            if (b.Get() && b.Get()->LandData() && b.Get()->LandData()->ID() == landId) return *b.Get();
        }
        throw std::runtime_error("no bar button for " + landId);
    }
    // An upward drag out of the bar's button, carried to tile (x, y) and let go there: the piece snaps over
    // the tile and waits, selected, for its confirmation.
    Diorama* DragFromBar(Agrimo::InventoryButton& button, int x, int y) {
        const glm::vec2 start = ScreenOf(button);
        input->Press(0, start);
        Frames(1);
        input->MoveTo(0, start + glm::vec2(0.f, 6.f));
        Frames(1);
        input->MoveTo(0, start + glm::vec2(0.f, 12.f));
        Frames(1);
        const glm::vec2 target = ScreenOfTile(x, y);
        for (int f = 1; f <= 8; ++f) {
            input->MoveTo(0, start + (target - start) * (float(f) / 8.f));
            Frames(1);
        }
        Frames(3);
        auto* piece = dynamic_cast<Diorama*>(Agrimo::InputManager::Instance()->CurrentSelectedDiorama());
        input->Release(0);
        Seconds(0.4);
        return piece;
    }
    Diorama* DragFromBar(const std::string& landId, int x, int y) {
        return DragFromBar(BarButton(landId), x, y);
    }

    // One of the three buttons of a selected piece's selection bar.
    static platform::Button& SelectionButton(
        Diorama& piece, platform::Handle<platform::Button> Agrimo::UIDioramaSelection::*which) {
        Agrimo::UIDioramaSelection* bar =
            Agrimo::UIDiorama::Of(piece) ? Agrimo::UIDiorama::Of(piece)->Selection() : nullptr;
        platform::Button* button = bar ? (bar->*which).Get() : nullptr;
        if (!button) throw std::runtime_error("the piece has no such selection button");
        return *button;
    }
    void TapSelectionButton(Diorama& piece,
                            platform::Handle<platform::Button> Agrimo::UIDioramaSelection::*which) {
        platform::Button& button = SelectionButton(piece, which);
        const glm::vec2 at = ScreenOf(button);
        std::vector<platform::PointerHit> hits;
        engine->GetService<platform::PointerEvents>().RaycastAll(at, hits);
        EXPECT_TRUE(!hits.empty() && hits.front().object.Get() == &button.GetSceneObject())
            << "the finger would not land on the " << button.GetSceneObject().Name();
        Tap(at);
    }
    // The selected piece's confirm button; the piece then settles on its tiles.
    void TapValidate(Diorama& piece) {
        TapSelectionButton(piece, &Agrimo::UIDioramaSelection::validatePositionButton);
        Seconds(0.6);
    }
    // A finger held on a placed piece until it lifts, then let go where it is: the piece is selected.
    void Lift(int x, int y) {
        input->Press(0, ScreenOfTile(x, y));
        Seconds(0.7);
        input->Release(0);
        Seconds(0.4);
    }

    platform::Button* LevelUpCloseButton() {
        Agrimo::UILevelUpPopup* popup = Hud().LevelUpPopup();
        if (!popup) return nullptr;
        for (auto* b : popup->GetSceneObject().GetComponentsInChildren<platform::Button>()) {
            if (b->GetSceneObject().Name() == "CloseButton") return b;
        }
        return nullptr;
    }
    // Claims the level-up popup's reward through its button, if the popup is open; the reward flies in.
    void CloseLevelUpPopup() {
        Agrimo::UILevelUpPopup* popup = Hud().LevelUpPopup();
        if (!popup || !popup->IsShown()) return;
        if (platform::Button* b = LevelUpCloseButton()) Tap(ScreenOf(*b));
        Seconds(1.5);
    }
};

}  // namespace scenario
