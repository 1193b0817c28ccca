/*
 * Runs the game from the saved progression record: it gives the managers their parts of it, then
 * brings in the farm the record names. LoadData sets the record pointer, which the farm and
 * inventory steps depend on, and ends in SetFarmIndex. That method picks between a first load,
 * when no farm exists, and a switch, which swaps farms behind the cover. Both paths run as a
 * routine kept in loadRoutine_ and meet in LoadFarmAndBegin. A hook on the save manager copies the
 * grid into the record before each write.
 */
#include "core/GameManager.h"

#include "core/Farm.h"
#include "core/FarmCover.h"
#include "core/GameResources.h"
#include "core/PlayEvents.h"
#include "core/SaveManager.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"
#include "economy/UpgradeManager.h"
#include "grid/GridManager.h"
#include "input/CameraController.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Agrimo {

namespace {

// Zero without resources, which makes SetFarmIndex refuse every index.
std::size_t FarmCount() {
    auto* resources = GameResources::Instance();
    return resources ? resources->Farms().size() : 0;
}

template <class Fn>
void WithCamera(Fn fn) {
    if (auto* camera = CameraController::Instance()) fn(*camera);
}

}  // namespace

void GameManager::OnCreate() {
    SetInstance(this);
    GetEngine().GetService<platform::Tweens>().SetCapacity(TweenCapacity, SequenceCapacity);
    // The placed pieces live on the grid, not in the container: every write takes them along.
    Corvel::SaveManager::beforeWrite = [] {
        // Looks the farm up at the time of the write, since farms come and go while the hook stays
        // installed.
        Farm* farm = Farm::Current();
        if (GridManager* grid = farm ? farm->GetGridManager() : nullptr) grid->SaveGrid();
    };
}

void GameManager::OnDestroy() {
    // The hook is static and would outlive this component, so it is taken off here.
    Corvel::SaveManager::beforeWrite = nullptr;
    ClearInstance(this);
}

void GameManager::OnStart() { LoadData(); }

platform::RoutineHandle GameManager::ShowCover() const {
    FarmCover* cover = a_.cover.Get();
    return cover ? cover->Show() : platform::RoutineHandle{};
}

platform::RoutineHandle GameManager::HideCover() const {
    FarmCover* cover = a_.cover.Get();
    return cover ? cover->Hide() : platform::RoutineHandle{};
}

void GameManager::SetCurrentState(GameState value) {
    if (value == _currentState) return;
    _currentState = value;
    StateChanged.Raise(value);
}

int GameManager::FarmIndex() const { return _data ? _data->currentFarmIndex : 0; }

void GameManager::SetFarmIndex(int value) {
    // With three farms, 0 to 2 pass and 3 is ignored, as is any call made before LoadData has set
    // the record.
    if (!_data || value < 0 || static_cast<std::size_t>(value) >= FarmCount()) return;
    if (Farm::Current()) {
        // Asking again for the present farm, or for the one a switch is already heading to, must
        // not start another switch.
        if (_data->currentFarmIndex == value || switchTarget_ == value) return;
        StartFarmSwitch(value);
    } else {
        // No farm means no lands to put back in stock, so the index can change at once, unlike in
        // a switch.
        _data->currentFarmIndex = value;
        StartFirstLoad(value);
    }
}

// The list of farm records is grown to the number of farms before any record is handed out,
// because a farm keeps a pointer to its own and a later growth could move it. Upgrades and
// experience are loaded ahead of the farm.
void GameManager::LoadData() {
    _data = &Corvel::SaveManager::saveContainer.progression;
    if (auto* upgrades = a_.upgradeManager.Get()) upgrades->LoadData(_data->upgradesData);
    if (auto* experience = a_.experienceManager.Get()) experience->LoadData(_data->experienceData);
    while (_data->farmsData.size() < FarmCount()) _data->farmsData.emplace_back();

    if (Farm* farm = Farm::Current()) {
        // A farm placed in the scene by hand gets its record and nothing else happens.
        const auto index = static_cast<std::size_t>(farm->Index());
        if (index < _data->farmsData.size()) farm->LoadData(_data->farmsData[index]);
        return;
    }
    SetFarmIndex(_data->currentFarmIndex);
}

// Called back from Farm::LoadData, so the inventory is filled again with every farm load; it does
// nothing until the progression record is set.
void GameManager::LoadInventory() {
    if (auto* inventory = a_.inventory.Get(); inventory && _data) inventory->LoadData(_data->inventoryData);
}

// The index must already be checked, as SetFarmIndex does. FarmBegin comes last, so its listeners
// get a farm that is current, has its record and sits under the level parent, if there is one.
void GameManager::LoadFarmAndBegin(int value) {
    Farm& farm = Farm::Load(value, _data->farmsData[static_cast<std::size_t>(value)]);
    WithCamera([](CameraController& c) { c.ResetCamera(); });
    if (auto* parent = a_.levelParent.Get()) farm.GetSceneObject().SetParent(parent);
    FarmBegin.Raise(farm);
}

void GameManager::StartFirstLoad(int value) {
    platform::Routine routine;
    if (loadAfterFirstFrame_) {
        // The wait counts from the start, not from the load, so the cover lifts when it would have.
        const double start = GetEngine().GetTime().GameTime();
        // If the load is done 0.2 s after the start, the cover waits 0.3 s more; if it took 0.7 s,
        // the condition holds at the first check.
        routine.WaitFrame()
            .Then([this, value] { LoadFarmAndBegin(value); })
            .WaitUntil([this, start] { return GetEngine().GetTime().GameTime() - start >= FirstLoadWait; });
    } else {
        // Here the load is the routine's first step and the full wait follows it.
        routine.Then([this, value] { LoadFarmAndBegin(value); }).WaitSeconds(FirstLoadWait);
    }
    routine.Await([this] { return HideCover(); }).Then([] {
        WithCamera([](CameraController& c) { c.ShowInGameCamera(); });
    });
    loadRoutine_ = StartRoutine(std::move(routine));
}

void GameManager::StartFarmSwitch(int value) {
    // The record keeps the finished farm's index until its lands are back in stock: a save written while
    // the cover comes down (pause, quit) then still holds those lands on the farm it names.
    switchTarget_ = value;
    loadRoutine_ = StartRoutine(
        platform::Routine()
            .Then([] { WithCamera([](CameraController& c) { c.ShowAerialCamera(); }); })
            .Await([this] { return ShowCover(); })
            .Then([this, value] {
                // Pending callbacks of the old farm (flying items, card moves) must not reach the new one.
                GetEngine().GetService<platform::Tweens>().KillAll();
                // Runs while the record still names the old farm, and before Load destroys the
                // pieces that have to go back to stock.
                if (Farm* farm = Farm::Current()) farm->ClearFarm();
                if (auto* inventory = a_.inventory.Get()) inventory->ClearResources();
                _data->currentFarmIndex = value;
                // From here the record itself names the new farm, so a repeated request for it is
                // refused by the index check instead.
                switchTarget_ = -1;
                LoadFarmAndBegin(value);
                // Asked for after the load, so the saved index and the grid copied by the hook
                // belong to the same farm.
                Corvel::SaveManager::Save(false);
            })
            .WaitSeconds(SwitchWait)
            .Await([this] { return HideCover(); })
            .Then([this] {
                SetCurrentState(GameState::Gameplay);
                WithCamera([](CameraController& c) { c.ShowInGameCamera(); });
                // The flag is set before the event and kept in the record, so the survey comes up
                // once per saved game. Only a switch leads here; starting the game on that farm
                // does not raise it.
                if (FarmIndex() == SurveyFarmIndex && !_data->surveyShown) {
                    _data->surveyShown = true;
                    Corvel::SaveManager::Save(false);
                    SurveyDue.Raise();
                }
            }));
}

void GameManager::GoToNextLevel() {
    Farm* farm = Farm::Current();
    if (!farm) return;
    const int next = farm->Index() + 1;
    // On the last farm this returns before FarmCompleted is raised: with three farms, index 2
    // gives next 3, which is out of range.
    if (static_cast<std::size_t>(next) >= FarmCount()) return;
    PlayEvents::Raise(&PlayEvents::FarmCompleted, farm->Index());
    SetFarmIndex(next);
}

void GameManager::SaveData() {
    Farm* farm = Farm::Current();
    if (!farm) return;
    if (auto* grid = farm->GetGridManager()) grid->SaveGrid();
    Corvel::SaveManager::Save(true);
}

bool GameManager::IsMaxLevel() const {
    auto* experience = a_.experienceManager.Get();
    return experience && experience->IsMaxLevel();
}

// Compares a count with a zero-based index: of three farms, index 2 is the last. Without resources
// the count is 0 and the answer is false.
bool GameManager::IsLastFarm() const { return FarmCount() == static_cast<std::size_t>(FarmIndex()) + 1; }

bool GameManager::IsLoadingFarm() const { return loadRoutine_.IsRunning(); }

void GameManager::OnPause(bool paused) {
    if (paused) SaveData();
}

void GameManager::OnFocus(bool focused) {
    if (!focused) SaveData();
}

void GameManager::OnQuit() { SaveData(); }

}  // namespace Agrimo
