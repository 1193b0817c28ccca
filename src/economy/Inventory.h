// The player's stock: units of each resource (spent on requests, emptied at each farm switch) and lands of
// each kind owned but not placed (carried over between farms). Counts live in the save container's record.
#pragma once

#include "core/ResourceData.h"
#include "core/SaveRecords.h"

#include "platform/core/Component.h"
#include "platform/events/Event.h"

#include <cstdint>
#include <string_view>

class Diorama;

namespace Agrimo {

class Inventory : public platform::Component {
public:
    using Data = InventoryData;

    void AddResource(const ResourceData& data, std::int32_t count);
    void RemoveResource(const ResourceData& data, std::int32_t count);
    void ClearResources();
    std::int32_t GetResourceCountById(std::string_view id) const;

    // One more land of the piece's kind in stock, and the piece goes back to the object pool.
    void AddLand(Diorama& diorama);
    // One more land of this kind in stock, without a piece (the stock part of AddLand).
    void AddLandCount(std::string_view id, Type type);
    bool TryRemoveLandFromInventory(std::string_view id);
    std::int32_t GetLandCountById(std::string_view id) const;

    // Keeps the record (it lives in the save container) and initialises the inventory bar with this stock.
    void LoadData(Data& data);
    Data* GetData() const { return _data; }

    platform::Event<const ResourceData&, std::int32_t> ResourceChanged;

private:
    InventoryResourceData* FindResource(std::string_view id) const;

    // Not owned: the record lives in the save container for the whole run.
    Data* _data = nullptr;
};

}  // namespace Agrimo
