/*
 * Every count is held in the loaded save record, while a second map in memory holds units that are
 * booked but whose items have not arrived. Booking raises both, so the shown count stays where it
 * was; showing lowers only the map, and the shown count is the difference of the two. LoadData has
 * to run before stock can be added, and until then counts read as zero. Listeners are told after
 * the record has changed, so they can read the new counts from their handlers.
 */
#include "economy/Inventory.h"

#include "core/SaturatingMath.h"
#include "core/SaveManager.h"
#include "dioramas/Diorama.h"

#include "platform/core/Engine.h"
#include "platform/pool/ObjectPool.h"

#include <algorithm>
#include <cstdint>

namespace Agrimo {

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
    // A negative count is accepted and stops at zero: 3 in stock plus -5 leaves 0.
    entry->count = std::max<std::int32_t>(SaturatingAdd(entry->count, count), 0);
    Corvel::SaveManager::Save(false);
    ResourceChanged.Raise(data, ShownResourceCount(data.ID()));
}

void Inventory::BookResource(const ResourceData& data, std::int32_t count) {
    if (!_data || count <= 0) return;
    InventoryResourceData* entry = FindResource(data.ID());
    if (!entry) entry = &_data->resources.emplace_back(InventoryResourceData{data.ID(), 0});
    // Only what really fitted under the integer limit goes in flight. With room for 2 more units
    // and a count of 5, both numbers rise by 2; adding 5 to the map would make the shown count
    // fall by 3.
    const std::int32_t before = entry->count;
    entry->count = SaturatingAdd(entry->count, count);
    auto it = inFlight_.find(data.ID());
    if (it == inFlight_.end()) it = inFlight_.emplace(data.ID(), 0).first;
    it->second = SaturatingAdd(it->second, entry->count - before);
    Corvel::SaveManager::Save(false);
}

void Inventory::ShowResource(const ResourceData& data, std::int32_t count) {
    if (!_data) return;
    auto it = inFlight_.find(data.ID());
    // Nothing on its way (the stock was emptied meanwhile): there is nothing left to show.
    if (it == inFlight_.end()) return;
    it->second = std::max<std::int32_t>(it->second - std::max<std::int32_t>(count, 0), 0);
    if (it->second == 0) inFlight_.erase(it);
    if (FindResource(data.ID())) ResourceChanged.Raise(data, ShownResourceCount(data.ID()));
}

void Inventory::RemoveResource(const ResourceData& data, std::int32_t count) {
    InventoryResourceData* entry = FindResource(data.ID());
    if (!entry) return;
    // The subtraction is done in 64 bits because a negative count raises the stock and could pass
    // the 32-bit limit before the clamp. Units already shown go first: with 10 booked and 4 in
    // flight, removing 5 leaves 5 booked and 1 shown, while removing 8 leaves 2 booked, cuts the
    // flight to 2 and shows 0.
    const std::int64_t left = std::int64_t{entry->count} - count;
    entry->count = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, INT32_MAX));
    // Never show more than is booked.
    if (auto it = inFlight_.find(data.ID()); it != inFlight_.end() && it->second > entry->count) it->second = entry->count;
    Corvel::SaveManager::Save(false);
    ResourceChanged.Raise(data, ShownResourceCount(data.ID()));
}

void Inventory::ClearResources() {
    inFlight_.clear();
    // ResourceChanged is not raised here, so listeners hear nothing of the emptied stock from this
    // call.
    if (_data) _data->resources.clear();
    Corvel::SaveManager::Save(false);
}

std::int32_t Inventory::ShownResourceCount(std::string_view id) const {
    const std::int32_t booked = GetResourceCountById(id);
    const auto it = inFlight_.find(id);
    return it == inFlight_.end() ? booked : std::max<std::int32_t>(booked - it->second, 0);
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
            Corvel::SaveManager::Save(false);
            return;
        }
    }
    _data->farmObjects.push_back(FarmObjectData{std::string(id), type, 1});
    Corvel::SaveManager::Save(false);
}

void Inventory::AddLand(Diorama& diorama) {
    // The piece's id and type are read before it goes back to the pool.
    AddLandCount(diorama.ID(), diorama.Type());
    diorama.GetEngine().GetService<platform::ObjectPool>().Release(diorama.GetSceneObject());
    LandCountChanged.Raise();
}

bool Inventory::TryRemoveLandFromInventory(std::string_view id) {
    if (!_data) return false;
    for (auto& f : _data->farmObjects) {
        if (f.id == id && f.count > 0) {
            // An entry that reaches zero stays in the record, and the next AddLandCount for that
            // id raises it again.
            --f.count;
            Corvel::SaveManager::Save(false);
            LandCountChanged.Raise();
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
    Loaded.Raise();
}

}  // namespace Agrimo
