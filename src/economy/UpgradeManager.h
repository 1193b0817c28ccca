// The upgrade level of each land kind, bought with money; the levels stay the same across farms. Holds its
// record inside the save container.
#pragma once

#include "core/SaveRecords.h"
#include "core/Types.h"

#include "platform/core/Component.h"
#include "platform/events/Event.h"

#include <cstdint>

namespace Agrimo {

class UpgradeManager : public platform::Component {
public:
    using Data = UpgradesData;

    // Keeps the record and gives every land kind (None included) missing from it level 0.
    void LoadData(Data& data);
    std::int32_t GetUpgradeLevelByType(Type type) const;
    Data* GetData() const { return _data; }

    platform::Event<Type, std::int32_t> OnUpgrade;

private:
    Data* _data = nullptr;  // not owned: the record lives in the save container
};

}  // namespace Agrimo
