// The upgrade level of each land kind, bought with money; one level raises both the kind's productivity and
// its speed. The levels stay the same across farms and live in the save container's record. Also gives the
// upgrade panel its costs, texts and icons.
#pragma once

#include "core/SaveRecords.h"
#include "core/Types.h"

#include "platform/core/Component.h"
#include "platform/events/Event.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Agrimo {

// A land kind that can be upgraded, with the sprites of its two panel lines.
struct UpgradeInfo {
    Agrimo::Type type = Agrimo::Type::None;
    std::array<std::string, 2> icons;  // [0] productivity, [1] speed
};

class UpgradeManager : public platform::Component {
public:
    using Data = UpgradesData;

    enum class UpgradeType { Productivity = 0, Speed = 1 };

    static constexpr float ExponentialConstant = 3.9f;
    static constexpr float BaseExponentialCoefficient = 0.8f;
    static constexpr float BonusPerIndexExponentialCoefficient = 0.2f;

    UpgradeManager() = default;
    explicit UpgradeManager(std::vector<UpgradeInfo> upgradesList) : upgrades(std::move(upgradesList)) {}

    // Keeps the record, gives every land kind of the table (None included) missing from it level 0 and initialises the
    // upgrade panel with this manager.
    void LoadData(Data& data);
    std::int32_t GetUpgradeLevelByType(Type type) const;
    std::int64_t GetNextUpgradeCostByType(Type type) const;
    // The kind is listed in `upgrades` and the current farm can pay the next level. There is no top level.
    bool CanUpgrade(Type type) const;
    // Pays and raises the level by one; does nothing when the kind has no level entry or cannot be upgraded.
    void UpgradeByType(Type type);

    // Panel texts of the current and the next level of one line; empty for an unknown line.
    std::string GetCurrentValueByType(Type type, UpgradeType line) const;
    std::string GetNextValueByType(Type type, UpgradeType line) const;
    // The line's sprite from the kind's entry in `upgrades`; empty when there is none.
    std::string GetIconByType(Type type, UpgradeType line) const;

    // Cost of the level after `level` for a kind (on its step of the table of land kinds), independent of any
    // record.
    // Saturates at the largest signed 64-bit value, which no balance can pay.
    static std::int64_t CostOfNextLevel(Type type, std::int32_t level);
    // The highest level whose next cost is still below saturation: saved levels above it are not sound.
    static std::int32_t HighestPayableLevel(Type type);
    // Cycle length shown for a kind at `level`, rounded to one decimal.
    static float SpeedValue(float productionTime, std::int32_t level);

    Data* GetData() const { return _data; }

    // Authored: the land kinds that can be upgraded.
    std::vector<UpgradeInfo> upgrades;

    platform::Event<Type, std::int32_t> OnUpgrade;
    // The record was loaded (the upgrade panel builds its rows).
    platform::Event<> Loaded;

private:
    const UpgradeInfo* FindInfo(Type type) const;
    float GetDioramaSpeedValue(Type type, std::int32_t level) const;

    Data* _data = nullptr;  // not owned: the record lives in the save container
};

}  // namespace Agrimo
