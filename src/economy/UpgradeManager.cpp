/*
 * Prices land kind upgrades, takes the payment and formats the levels for display. The levels sit
 * in a record owned elsewhere, so LoadData has to run first: until then every level reads as 0 and
 * UpgradeByType does nothing. CostOfNextLevel is the single source of prices; CanUpgrade compares
 * its result with the money shown, and UpgradeByType charges the same figure, raises the level,
 * saves and then tells the listeners. The texts are worked out from the stored level on request,
 * so nothing has to be refreshed after a purchase.
 */
#include "economy/UpgradeManager.h"

#include "core/Farm.h"
#include "core/GameResources.h"
#include "core/LandKinds.h"
#include "core/Localization.h"
#include "core/PlayEvents.h"
#include "core/ProductionCycle.h"
#include "core/SaturatingMath.h"
#include "core/SaveManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Agrimo {

void UpgradeManager::LoadData(Data& data) {
    _data = &data;
    const auto& kinds = LandKinds::All();
    if (data.upgradesData.size() < kinds.size()) {
        // try_emplace leaves a level already in the record as it is; a plain assignment here would
        // reset paid upgrades to 0.
        for (const LandKind& k : kinds) data.upgradesData.try_emplace(k.type, 0);
    }
    // Raised after the fill, so a listener that reads levels finds the new entries in place.
    Loaded.Raise();
}

std::int32_t UpgradeManager::GetUpgradeLevelByType(Type type) const {
    if (!_data) return 0;
    auto it = _data->upgradesData.find(type);
    return it == _data->upgradesData.end() ? 0 : it->second;
}

std::int64_t UpgradeManager::CostOfNextLevel(Type type, std::int32_t level) {
    // The exponent is single precision and the exponential double, as the balancing sheet computed them.
    const LandKind* kind = LandKinds::Find(type);
    // A kind that is missing from the table uses its enum number as the step, so it still gets a
    // price.
    const float i = kind ? kind->upgradeCostStep : static_cast<float>(static_cast<int>(type));
    // With step 1 the bracket is 1.0, so levels 0, 1 and 2 give exponents 4.9, 5.9 and 6.9, which
    // end up as costs of 100, 400 and 1000.
    const float e = (i * BonusPerIndexExponentialCoefficient + BaseExponentialCoefficient) *
                        static_cast<float>(SaturatingAdd(level, 1)) +
                    ExponentialConstant;
    // Dividing before the rounding and multiplying by 100 after it keeps unsaturated costs on
    // whole hundreds: exp(5.9) is about 365, which becomes 3.65, then 4, then 400.
    const double c = std::exp(static_cast<double>(e)) / 100.0;
    // Rounded ties to even; a cost past what money can hold saturates (no level could be paid for).
    return SaturatingMul(SaturatingRound<std::int64_t>(c), std::int64_t{100});
}

std::int32_t UpgradeManager::HighestPayableLevel(Type type) {
    // Costs grow with the level, so the last level whose next cost still fits is found by bisection.
    std::int32_t low = 0;
    std::int32_t high = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t saturated = std::numeric_limits<std::int64_t>::max();
    // Establishes what the loop relies on: the next cost at `low` is below saturation.
    if (CostOfNextLevel(type, low) >= saturated) return 0;
    while (low < high) {
        // Rounded up so that mid is above low. With low 4 and high 5 it gives 5; rounding down
        // would give 4 again and the loop would never end.
        const std::int32_t mid = low + (high - low) / 2 + 1;
        if (CostOfNextLevel(type, mid) < saturated) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

std::int64_t UpgradeManager::GetNextUpgradeCostByType(Type type) const {
    return CostOfNextLevel(type, GetUpgradeLevelByType(type));
}

// The pointer leads into `upgrades` and is valid only until that vector is changed.
const UpgradeInfo* UpgradeManager::FindInfo(Type type) const {
    auto it = std::find_if(upgrades.begin(), upgrades.end(), [type](const UpgradeInfo& u) { return u.type == type; });
    return it == upgrades.end() ? nullptr : &*it;
}

bool UpgradeManager::CanUpgrade(Type type) const {
    if (!FindInfo(type)) return false;
    const Farm* farm = Farm::Current();
    const std::int64_t cost = GetNextUpgradeCostByType(type);
    // The player spends what the counter shows; coins still on their way are booked but not yet there. A
    // saturated cost stands for one that cannot be paid.
    return farm && cost < std::numeric_limits<std::int64_t>::max() && farm->ShownMoney() >= cost;
}

void UpgradeManager::UpgradeByType(Type type) {
    if (!_data) return;
    auto it = _data->upgradesData.find(type);
    if (it == _data->upgradesData.end() || !CanUpgrade(type)) return;
    Farm* farm = Farm::Current();
    // The price must be taken before the level rises, or the player would pay for the level after
    // this one. The check used the shown money, while the payment comes off the booked balance.
    farm->SetMoney(SaturatingSub(farm->Money(), GetNextUpgradeCostByType(type)));
    const std::int32_t level = it->second = SaturatingAdd(it->second, 1);
    // Saving follows both the payment and the new level, and the events come last, so their
    // listeners already see the finished purchase.
    Corvel::SaveManager::Save(false);
    OnUpgrade.Raise(type, level);
    PlayEvents::Raise(&PlayEvents::UpgradeBought, type, level);
}

float UpgradeManager::SpeedValue(float productionTime, std::int32_t level) {
    const float raw = ProductionCycle::Seconds(productionTime, level);
    // Works in tenths: 2.34 becomes 23.4, then 23, then 2.3. Ties go to the even tenth in the
    // default rounding mode, so 1.25 shows as 1.2.
    return static_cast<float>(std::nearbyint(static_cast<double>(raw) * 10.0) / 10.0);
}

float UpgradeManager::GetDioramaSpeedValue(Type type, std::int32_t level) const {
    const auto* resources = GameResources::Instance();
    const DioramaDataRef land = resources ? resources->GetFarmButtonDataById(type) : nullptr;
    return SpeedValue(land ? land->ProductionTime() : 0.f, level);
}

std::string UpgradeManager::GetCurrentValueByType(Type type, UpgradeType line) const {
    const std::int32_t level = GetUpgradeLevelByType(type);
    switch (line) {
        case UpgradeType::Productivity:
            // Levels count from zero but the text counts from one: level 0 reads 1 here, and 2 in
            // GetNextValueByType.
            return fmt::format("<sprite name=\"{}\">{}", TypeName(type), SaturatingAdd(level, 1));
        case UpgradeType::Speed:
            return Localization::Format("upgrade.speedNow", GetDioramaSpeedValue(type, level));
    }
    return {};
}

std::string UpgradeManager::GetNextValueByType(Type type, UpgradeType line) const {
    const std::int32_t level = GetUpgradeLevelByType(type);
    switch (line) {
        case UpgradeType::Productivity:
            return fmt::format("<sprite name=\"{}\"> {}", TypeName(type), SaturatingAdd(level, 2));
        case UpgradeType::Speed:
            return Localization::Format("upgrade.speedNext", GetDioramaSpeedValue(type, SaturatingAdd(level, 1)));
    }
    return {};
}

std::string UpgradeManager::GetIconByType(Type type, UpgradeType line) const {
    const UpgradeInfo* info = FindInfo(type);
    if (!info) return {};
    switch (line) {
        case UpgradeType::Productivity: return info->icons[0];
        case UpgradeType::Speed: return info->icons[1];
    }
    return {};
}

}  // namespace Agrimo
