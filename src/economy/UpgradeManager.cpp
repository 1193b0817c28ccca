#include "economy/UpgradeManager.h"

namespace Agrimo {

void UpgradeManager::LoadData(Data& data) {
    _data = &data;
    if (data.upgradesData.size() < AllTypes.size()) {
        for (Type t : AllTypes) data.upgradesData.try_emplace(t, 0);
    }
}

std::int32_t UpgradeManager::GetUpgradeLevelByType(Type type) const {
    if (!_data) return 0;
    auto it = _data->upgradesData.find(type);
    return it == _data->upgradesData.end() ? 0 : it->second;
}

}  // namespace Agrimo
