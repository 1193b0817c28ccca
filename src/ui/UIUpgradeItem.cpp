/*
 * Fills one line of the panel by asking the manager for the land kind passed in and the line's own
 * authored value type; until Initialize binds a manager, text and icon stay untouched.
 */
#include "ui/UIUpgradeItem.h"

#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace Agrimo {

void UIUpgradeItem::Refresh(Type type) {
    const UpgradeManager* manager = _upgradeManager.Get();
    if (!manager) return;
    if (auto* label = a_.text.Get()) {
        label->SetText(manager->GetCurrentValueByType(type, a_.upgradeType) + " >> <style=NextUpgrade>" +
                       manager->GetNextValueByType(type, a_.upgradeType) + " </style>");
    }
    if (auto* image = a_.icon.Get()) image->sprite = manager->GetIconByType(type, a_.upgradeType);
}

}  // namespace Agrimo
