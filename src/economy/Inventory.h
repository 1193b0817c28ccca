// The player's stock: units of each resource (spent on requests, emptied at each farm switch) and lands of
// each kind owned but not placed (carried over between farms). Counts live in the save container's record.
#pragma once

#include "core/ResourceData.h"
#include "core/SaveRecords.h"

#include "platform/core/Component.h"
#include "platform/events/Event.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class Diorama;

namespace Agrimo {

class Inventory : public platform::Component {
public:
    using Data = InventoryData;

    // Books count and shows it at once.
    void AddResource(const ResourceData& data, std::int32_t count);
    // Books count now (it is in the save from here on) and keeps it out of what the HUD shows until the
    // item that carries it arrives and calls ShowResource with the same count.
    void BookResource(const ResourceData& data, std::int32_t count);
    void ShowResource(const ResourceData& data, std::int32_t count);
    void RemoveResource(const ResourceData& data, std::int32_t count);
    // Empties the stock, including what is still on its way.
    void ClearResources();
    // The booked count (what the save holds).
    std::int32_t GetResourceCountById(std::string_view id) const;
    // What the player has seen arrive: the booked count less what is still on its way. Request cards and
    // their claims go by it, and ResourceChanged carries it.
    std::int32_t ShownResourceCount(std::string_view id) const;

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
    // The record was loaded (the inventory bar builds its buttons).
    platform::Event<> Loaded;
    // A land was taken out of the stock to be placed, or a piece went back to it.
    platform::Event<> LandCountChanged;

private:
    InventoryResourceData* FindResource(std::string_view id) const;

    // Not owned: the record lives in the save container for the whole run.
    Data* _data = nullptr;
    // Booked resources whose items are still flying, by resource id.
    std::map<std::string, std::int32_t, std::less<>> inFlight_;
};

}  // namespace Agrimo
