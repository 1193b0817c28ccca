#include "economy/UpgradeManager.h"

#include "analytics/StudioAnalytics.h"
#include "core/Farm.h"
#include "core/GameResources.h"
#include "core/SaveManager.h"
#include "ui/UIManager.h"
#include "ui/UIUpgrade.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Agrimo {

void UpgradeManager::LoadData(Data& data) {
    _data = &data;
    if (data.upgradesData.size() < AllTypes.size()) {
        for (Type t : AllTypes) data.upgradesData.try_emplace(t, 0);
    }
    if (auto* ui = UIManager::Instance()) {
        if (auto* panel = ui->UIUpgrade()) panel->Initialize(*this);
    }
}

std::int32_t UpgradeManager::GetUpgradeLevelByType(Type type) const {
    if (!_data) return 0;
    auto it = _data->upgradesData.find(type);
    return it == _data->upgradesData.end() ? 0 : it->second;
}

std::int64_t UpgradeManager::CostOfNextLevel(Type type, std::int32_t level) {
    // The exponent is single precision and the exponential double, as the balancing sheet computed them.
    const float i = static_cast<float>(static_cast<int>(type));
    const float e = (i * BonusPerIndexExponentialCoefficient + BaseExponentialCoefficient) *
                        static_cast<float>(level + 1) +
                    ExponentialConstant;
    const double c = std::exp(static_cast<double>(e)) / 100.0;
    // nearbyint rounds ties to even under the default rounding mode.
    return static_cast<std::int64_t>(std::nearbyint(c)) * 100;
}

std::int64_t UpgradeManager::GetNextUpgradeCostByType(Type type) const {
    return CostOfNextLevel(type, GetUpgradeLevelByType(type));
}

const UpgradeInfo* UpgradeManager::FindInfo(Type type) const {
    auto it = std::find_if(upgrades.begin(), upgrades.end(), [type](const UpgradeInfo& u) { return u.type == type; });
    return it == upgrades.end() ? nullptr : &*it;
}

bool UpgradeManager::CanUpgrade(Type type) const {
    if (!FindInfo(type)) return false;
    const Farm* farm = Farm::Current();
    // The player spends what the counter shows; coins still on their way are booked but not yet there.
    return farm && farm->ShownMoney() >= GetNextUpgradeCostByType(type);
}

void UpgradeManager::UpgradeByType(Type type) {
    if (!_data) return;
    auto it = _data->upgradesData.find(type);
    if (it == _data->upgradesData.end() || !CanUpgrade(type)) return;
    Farm* farm = Farm::Current();
    farm->SetMoney(farm->Money() - GetNextUpgradeCostByType(type));
    const std::int32_t level = ++it->second;
    Corvel::SaveManager::Save(false);
    OnUpgrade.Raise(type, level);
    if (auto* analytics = StudioAnalytics::Instance()) analytics->TrackUpgradeProgression(TypeName(type), level);
}

float UpgradeManager::SpeedValue(float productionTime, std::int32_t level) {
    const float raw = std::max(MinimumSpeedValue, (1.f + static_cast<float>(level) * -0.1f) * productionTime);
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
            return fmt::format("<sprite name=\"{}\">{}", TypeName(type), level + 1);
        case UpgradeType::Speed:
            return fmt::format(" {}s", GetDioramaSpeedValue(type, level));
    }
    return {};
}

std::string UpgradeManager::GetNextValueByType(Type type, UpgradeType line) const {
    const std::int32_t level = GetUpgradeLevelByType(type);
    switch (line) {
        case UpgradeType::Productivity:
            return fmt::format("<sprite name=\"{}\"> {}", TypeName(type), level + 2);
        case UpgradeType::Speed:
            return fmt::format("{}s", GetDioramaSpeedValue(type, level + 1));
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
