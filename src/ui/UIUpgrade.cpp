#include "ui/UIUpgrade.h"

#include "economy/UpgradeManager.h"

namespace Agrimo {

void UIUpgrade::Initialize(UpgradeManager& manager) { _upgradeManager = platform::Handle<UpgradeManager>(&manager); }

}  // namespace Agrimo
