// All progress of a player as one record, stored as one JSON text. Reading starts from the defaults and lets
// every key present overwrite its field; unknown keys are ignored. The text's key order is the field order.
// The keys are described once, in SaveSchema.h; docs/save-format.md lists them.
#pragma once

#include "core/SaveRecords.h"

#include "platform/json/Json.h"
#include "platform/json/JsonReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

// What the authored data allows, for the checks a save cannot make alone. Unknown parts are not checked.
struct SaveLimits {
    struct Grid {
        std::int32_t columns = 0;
        std::int32_t rows = 0;
    };
    std::optional<std::size_t> farmCount;
    std::vector<Grid> grids;  // by farm index
    std::optional<std::size_t> levelCount;
    std::optional<std::set<std::string, std::less<>>> resourceIds;  // what requests may ask for
    std::optional<std::set<Agrimo::Type>> placeableKinds;           // land kinds the grid can restore
};

class SaveContainer {
public:
    struct Settings {
        bool isVibrationsOn = true;
        bool isSoundsOn = true;
    };

    struct Progression {
        std::int32_t currentFarmIndex = 0;
        std::int32_t onBoardingStep = 0;
        bool surveyShown = false;
        std::vector<Agrimo::FarmData> farmsData;
        Agrimo::InventoryData inventoryData;
        Agrimo::ExperienceData experienceData;
        Agrimo::UpgradesData upgradesData;
    };

    std::string appVersion;
    bool isGdprAccepted = true;
    bool listenToGdprEvent = true;
    bool isFirstLaunch = true;
    Settings settings;
    Progression progression;

    // The container as a JSON tree, and as its compact text (written straight, the same bytes as the tree's dump).
    platform::Json ToJson() const;
    std::string ToText() const;
    // Reads a container from text, record by record. False (and `out` untouched) only when the text is not a
    // JSON object. Otherwise a record holding a value that cannot be read is dropped alone (or keeps its
    // defaults where its place in a list is its meaning), a value out of range is held to the nearest sound
    // one, a second grid record on a tile and records outside a farm's grid are dropped; each is noted in
    // `issues` with its path.
    static bool FromText(std::string_view text, SaveContainer& out, platform::ReadErrors& issues,
                         const SaveLimits& limits = {});
};

}  // namespace Corvel
