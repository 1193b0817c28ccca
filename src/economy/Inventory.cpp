#include "economy/Inventory.h"

#include "core/SaturatingMath.h"
#include "dioramas/Diorama.h"
#include "ui/UIInventory.h"
#include "ui/UIManager.h"

#include "platform/core/Engine.h"
#include "platform/pool/ObjectPool.h"

#include <algorithm>
#include <cstdint>

namespace Agrimo {

namespace {
UIInventory* Bar() {
    auto* ui = UIManager::Instance();
    return ui ? ui->UIInventory() : nullptr;
}
}  // namespace

InventoryResourceData* Inventory::FindResource(std::string_view id) const {
    if (!_data) return nullptr;
    for (auto& r : _data->resources) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

void Inventory::AddResource(const ResourceData& data, std::int32_t count) {
    if (!_data) return;
    InventoryResourceData* entry = FindResource(data.ID());
    if (!entry) entry = &_data->resources.emplace_back(InventoryResourceData{data.ID(), 0});
    entry->count = std::max<std::int32_t>(SaturatingAdd(entry->count, count), 0);
    ResourceChanged.Raise(data, entry->count);
}

void Inventory::RemoveResource(const ResourceData& data, std::int32_t count) {
    InventoryResourceData* entry = FindResource(data.ID());
    if (!entry) return;
    const std::int64_t left = std::int64_t{entry->count} - count;
    entry->count = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, INT32_MAX));
    ResourceChanged.Raise(data, entry->count);
}

void Inventory::ClearResources() {
    if (_data) _data->resources.clear();
}

std::int32_t Inventory::GetResourceCountById(std::string_view id) const {
    const InventoryResourceData* entry = FindResource(id);
    return entry ? entry->count : 0;
}

void Inventory::AddLandCount(std::string_view id, Type type) {
    if (!_data) return;
    for (auto& f : _data->farmObjects) {
        if (f.id == id) {
            f.count = SaturatingAdd<std::int32_t>(f.count, 1);
            return;
        }
    }
    _data->farmObjects.push_back(FarmObjectData{std::string(id), type, 1});
}

void Inventory::AddLand(Diorama& diorama) {
    AddLandCount(diorama.ID(), diorama.Type());
    diorama.GetEngine().GetService<platform::ObjectPool>().Release(diorama.GetSceneObject());
}

bool Inventory::TryRemoveLandFromInventory(std::string_view id) {
    if (!_data) return false;
    for (auto& f : _data->farmObjects) {
        if (f.id == id && f.count > 0) {
            --f.count;
            if (auto* bar = Bar()) bar->Refresh();
            return true;
        }
    }
    return false;
}

std::int32_t Inventory::GetLandCountById(std::string_view id) const {
    if (!_data) return 0;
    for (const auto& f : _data->farmObjects) {
        if (f.id == id) return f.count;
    }
    return 0;
}

void Inventory::LoadData(Data& data) {
    _data = &data;
    if (auto* bar = Bar()) bar->Initialize(*this);
}

}  // namespace Agrimo
