// The top-level controller: owns the game state and its change event, hands the long-lived managers their
// saved records at start, loads the current farm, switches to the next farm at the end of one, and saves
// when the application pauses, loses focus or quits.
#pragma once

#include "core/FarmCover.h"
#include "core/ItemTarget.h"
#include "core/SaveContainer.h"
#include "core/Types.h"
#include "economy/RequestBoard.h"

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"
#include "platform/routines/Routine.h"

#include <cstddef>

namespace Agrimo {

class ExperienceManager;
class Farm;
class Inventory;
class SpawnManager;
class UpgradeManager;

class GameManager : public platform::Component, public platform::GlobalInstance<GameManager> {
public:
    struct Authored {
        platform::Handle<platform::SceneObject> levelParent;
        platform::Handle<SpawnManager> spawnManager;
        platform::Handle<ExperienceManager> experienceManager;
        platform::Handle<UpgradeManager> upgradeManager;
        platform::Handle<Inventory> inventory;
        // Where money items fly, and where requests are shown (the HUD's counter and panel; may be empty).
        platform::Handle<ItemTarget> moneyCounter;
        platform::Handle<RequestBoard> requestBoard;
        // Where experience items and resource items fly.
        platform::Handle<ItemTarget> experienceBar;
        platform::Handle<platform::SceneObject> itemsTarget;
        // Shown while farms are exchanged.
        platform::Handle<FarmCover> cover;
    };

    static constexpr float FirstLoadWait = 0.5f;
    static constexpr float SwitchWait = 1.f;
    static constexpr int SurveyFarmIndex = 2;
    static constexpr std::size_t TweenCapacity = 500;
    static constexpr std::size_t SequenceCapacity = 125;

    GameManager() = default;
    explicit GameManager(Authored authored) : a_(std::move(authored)) {}
    // For a scene template that creates the managers after the game manager; before creation only.
    void SetAuthored(Authored authored) { a_ = std::move(authored); }

    GameState CurrentState() const { return _currentState; }
    // Raises StateChanged when the value differs; a value outside the enumeration is a programming error.
    void SetCurrentState(GameState value);

    int FarmIndex() const;
    // Starts the first load or a farm switch; values outside the farm list are ignored. A switch changes the
    // index once the old farm's lands are back in stock.
    void SetFarmIndex(int value);

    void LoadData();
    void LoadInventory();
    void GoToNextLevel();
    void SaveData();

    bool IsMaxLevel() const;
    bool IsLastFarm() const;
    SpawnManager* GetSpawnManager() const { return a_.spawnManager.Get(); }
    ExperienceManager* GetExperienceManager() const { return a_.experienceManager.Get(); }
    UpgradeManager* GetUpgradeManager() const { return a_.upgradeManager.Get(); }
    Inventory* GetInventory() const { return a_.inventory.Get(); }
    ItemTarget* MoneyCounter() const { return a_.moneyCounter.Get(); }
    RequestBoard* GetRequestBoard() const { return a_.requestBoard.Get(); }
    ItemTarget* ExperienceBar() const { return a_.experienceBar.Get(); }
    platform::SceneObject* ItemsTarget() const { return a_.itemsTarget.Get(); }
    // True while a farm load or switch routine runs.
    bool IsLoadingFarm() const;
    // Where the first frame must come soon (the browser page), the first farm is loaded in the frame after
    // the first, so that frame shows the loading cover alone; the cover still lifts FirstLoadWait after the
    // start. Set before the first frame.
    void LoadFarmAfterFirstFrame(bool later) { loadAfterFirstFrame_ = later; }

    platform::Event<GameState> StateChanged;
    platform::Event<Farm&> FarmBegin;
    // The farm that asks the player for a survey was reached for the first time (the survey popup opens).
    platform::Event<> SurveyDue;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
    void OnQuit() override;

private:
    void LoadFarmAndBegin(int value);
    void StartFirstLoad(int value);
    void StartFarmSwitch(int value);
    platform::RoutineHandle ShowCover() const;
    platform::RoutineHandle HideCover() const;

    Authored a_;
    GameState _currentState = GameState::None;
    // The progression record inside the save container (which outlives this component); not owned.
    Corvel::SaveContainer::Progression* _data = nullptr;
    platform::RoutineHandle loadRoutine_;
    // The farm a switch is under way to, until the old farm is cleared; -1 otherwise.
    int switchTarget_ = -1;
    bool loadAfterFirstFrame_ = false;
};

}  // namespace Agrimo
