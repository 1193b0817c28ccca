// The save records that the managers keep inside the save container and change in place. Each owning class
// names its record `Data` (Farm::Data is FarmData). Field names are the save's JSON keys, in save order.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Agrimo {

// One placed object of a grid.
struct GridObjectData {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    float YRotation = 0.f;
    Agrimo::Type Type = Agrimo::Type::Honey;

    bool CompareTo(std::int32_t x, std::int32_t y) const { return X == x && Y == y; }
};

struct GridExpansionData {
    bool isUnlocked = false;
};

struct GridProgressionData {
    std::vector<GridExpansionData> gridExpansionsData;
};

struct GridData {
    std::vector<GridObjectData> GridObjectDatas;
    GridProgressionData gridProgressionData;
};

struct RequestData {
    std::string resourceId;
    std::int32_t count = 0;
};

struct CurrentRequestData {
    std::vector<RequestData> requests;
    bool isVip = false;
    std::int32_t index = 0;
};

struct RequestManagerData {
    std::int32_t nextRequestIndex = 0;
    std::vector<CurrentRequestData> createdRequests;
};

struct FarmData {
    std::int64_t money = 50;
    GridData gridData;
    RequestManagerData requestsData;
};

struct InventoryResourceData {
    std::string id;
    std::int32_t count = 0;
};

struct FarmObjectData {
    std::string id;
    Agrimo::Type type = Agrimo::Type::Honey;
    std::int32_t count = 0;
};

struct InventoryData {
    std::vector<InventoryResourceData> resources;
    std::vector<FarmObjectData> farmObjects;
};

struct ExperienceData {
    std::int32_t currentXP = 0;
    std::int32_t currentLevel = 0;
};

struct UpgradesData {
    // Written as an object keyed by the land kind names, in the kinds' order.
    std::map<Agrimo::Type, std::int32_t> upgradesData;
};

}  // namespace Agrimo
