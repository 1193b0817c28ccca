// The upgrade panel: lists the upgradable land kinds with their costs and level texts, and buys a level on a
// press. Bound to the upgrade manager once the levels are loaded.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Agrimo {

class UpgradeManager;

class UIUpgrade : public platform::Component {
public:
    void Initialize(UpgradeManager& manager);
    UpgradeManager* GetUpgradeManager() const { return _upgradeManager.Get(); }

private:
    platform::Handle<UpgradeManager> _upgradeManager;
};

}  // namespace Agrimo
