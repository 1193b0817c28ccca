/*
 * Puts the given sprite and name on the line's icon and label, skipping a widget that is absent.
 */
#include "ui/UILevelUpItem.h"

#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace Agrimo {

void UILevelUpItem::Refresh(const std::string& sprite, const std::string& name) {
    if (auto* image = a_.icon.Get()) image->sprite = sprite;
    if (auto* label = a_.nameText.Get()) label->SetText(name);
}

}  // namespace Agrimo
