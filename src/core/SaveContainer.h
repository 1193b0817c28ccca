// All progress of a player as one record, stored as one JSON text. Reading starts from the defaults and lets
// every key present overwrite its field; unknown keys are ignored. The text's key order is the field order.
#pragma once

#include "core/SaveRecords.h"

#include "platform/json/Json.h"
#include "platform/json/JsonReader.h"

#include <string>
#include <string_view>

namespace Corvel {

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

    platform::Json ToJson() const;
    std::string ToText() const;
    // Reads a container from text. False when the text is damaged, is not an object, or a field has the
    // wrong type or an impossible value; `errors` says where.
    static bool FromText(std::string_view text, SaveContainer& out, platform::ReadErrors& errors);
};

}  // namespace Corvel
