/*
 * Replaces the running farm with one made from its template, shares the saved record out among
 * inventory, requests and grid, and keeps the farm's money. Load drops the old farm before it
 * creates the next one, and LoadData finishes with the camera and the money counter. Money has two
 * sides, the booked amount in the record and the part still in flight, and the counter shows the
 * difference. BookMoney raises both together, ShowMoney lowers the second, and SetMoney keeps the
 * second within the first.
 */
#include "core/Farm.h"

#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/PlayEvents.h"
#include "core/SaturatingMath.h"
#include "core/SaveManager.h"
#include "dioramas/Diorama.h"
#include "economy/RequestManager.h"
#include "grid/GridManager.h"
#include "grid/GridProgression.h"
#include "input/CameraController.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/pool/ObjectPool.h"

#include <algorithm>
#include <vector>

namespace Agrimo {

void Farm::OnCreate() {
    // The first farm created takes the slot; a further one leaves it alone until the slot is free.
    if (!current_) current_ = platform::Handle<Farm>(this);
    platform::SceneObject& o = GetSceneObject();
    gridManager_ = platform::Handle<GridManager>(o.GetComponentInChildren<GridManager>(true));
    gridProgression_ = platform::Handle<GridProgression>(o.GetComponentInChildren<GridProgression>(true));
    requestManager_ = platform::Handle<RequestManager>(o.GetComponentInChildren<RequestManager>(true));
}

void Farm::OnDestroy() {
    // A farm that is destroyed after its successor took the slot must not clear the successor's
    // handle.
    if (current_.Get() == this) current_.Reset();
}

Farm& Farm::Load(int levelIndex, Data& data) {
    GameResources& resources = *GameResources::Instance();
    platform::Engine* engine = &resources.GetEngine();
    if (Farm* old = Current()) {
        engine->Destroy(old->GetSceneObject());
        // Frees the slot at once, so the new farm can take it even if the old one's OnDestroy has
        // yet to run.
        current_.Reset();
    }
    const auto& farms = resources.Farms();
    const platform::TemplateRef& tmpl = farms.at(static_cast<std::size_t>(levelIndex));
    platform::SceneObject& object = engine->Instantiate(tmpl);
    object.SetName(tmpl->Name());
    Farm* farm = object.GetComponent<Farm>();
    // Fills the slot if OnCreate has not, so that the farm is current before LoadData hands out
    // its record.
    if (!current_) current_ = platform::Handle<Farm>(farm);
    farm->LoadData(data);
    return *farm;
}

void Farm::LoadData(Data& data) {
    _data = &data;
    if (auto* gm = GameManager::Instance()) gm->LoadInventory();
    if (auto* requests = requestManager_.Get()) requests->LoadData(data.requestsData);
    if (auto* grid = gridManager_.Get()) grid->LoadData(data.gridData);
    ApplyCameraSettings();
    // Passes the record's own amount back in: a valid amount is left as it is, the in-flight part
    // is clamped to it and the counter is told.
    SetMoney(data.money);
}

void Farm::ApplyCameraSettings() {
    CameraController* camera = CameraController::Instance();
    if (!camera) return;
    if (platform::Transform* target = camera->CameraTarget()) target->SetPosition(a_.cameraInitialPosition);
    camera->SetCanMove(a_.canMoveCamera);
    camera->SetCanZoom(a_.canZoomCamera);
    camera->SetZoom(a_.cameraInitialZoom);
    if (a_.canMoveCamera) {
        camera->cameraMaxBounds = a_.cameraMaxBounds;
        camera->cameraMinBounds = a_.cameraMinBounds;
    }
    if (a_.canZoomCamera) {
        camera->zoomMax = a_.cameraZoomMax;
        camera->zoomMin = a_.cameraZoomMin;
    }
    UpdateCameraArea();
}

void Farm::UpdateCameraArea() {
    CameraController* camera = CameraController::Instance();
    GridManager* grid = gridManager_.Get();
    if (!camera || !grid) return;
    glm::vec2 min, max;
    // The corners start without values, so they may be read only when OpenArea returns true.
    if (grid->OpenArea(min, max)) {
        camera->SetFarmArea(min, max);
    } else {
        camera->ClearFarmArea();
    }
}

void Farm::ClearFarm() {
    GridManager* grid = gridManager_.Get();
    if (!grid) return;
    // One clearing: the lands go back to the stock, whatever else is registered back to the pool.
    auto& pool = GetEngine().GetService<platform::ObjectPool>();
    grid->ClearGrid([&pool](GridObject& placed) {
        auto* land = dynamic_cast<Diorama*>(&placed);
        if (land && land->IsSpawned()) {
            land->GoToInventory(false);
        } else {
            pool.Release(placed.GetSceneObject());
        }
    });
}

bool Farm::HasEnoughMoney(float value) const { return static_cast<float>(ShownMoney()) >= value; }

void Farm::SetMoney(std::int64_t value) {
    if (value < 0) value = 0;
    if (_data) {
        if (_data->money != value) Corvel::SaveManager::Save(false);
        _data->money = value;
    }
    // Spending can take money that is still in flight. With 100 booked and 30 in flight, setting
    // 20 cuts the in-flight part to 20, so the counter shows 0 and not -10.
    moneyInFlight_ = std::clamp<std::int64_t>(moneyInFlight_, 0, Money());
    ShowCounter();
}

void Farm::ShowCounter() {
    PlayEvents::Raise(&PlayEvents::MoneyShown, ShownMoney());
    MoneyChanged.Raise();
}

void Farm::AddMoney(std::int64_t amount) { SetMoney(SaturatingAdd(Money(), amount)); }

void Farm::BookMoney(std::int64_t amount) {
    if (amount <= 0 || !_data) return;
    const std::int64_t before = Money();
    _data->money = SaturatingAdd(before, amount);
    // Counts what was really added, not the amount asked for: 5 below the limit, booking 10 adds 5
    // to both sides. The shown sum stays the same, so the counter needs no event.
    moneyInFlight_ = SaturatingAdd(moneyInFlight_, _data->money - before);
    Corvel::SaveManager::Save(false);
}

void Farm::ShowMoney(std::int64_t amount) {
    if (amount <= 0 || moneyInFlight_ == 0) return;
    // Stops at zero, because SetMoney may have cut the in-flight part since the booking: with 20
    // left, showing 30 reveals just 20.
    moneyInFlight_ = std::max<std::int64_t>(moneyInFlight_ - amount, 0);
    ShowCounter();
}

}  // namespace Agrimo
