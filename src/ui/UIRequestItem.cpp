#include "ui/UIRequestItem.h"

#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <fmt/format.h>

namespace Agrimo {

void UIRequestItem::SetResource(ResourceDataRef resource) {
    if (resource == _resource) return;
    _resource = std::move(resource);
    if (_resource) {
        if (auto* image = a_.icon.Get()) image->sprite = _resource->Icon();
    }
}

void UIRequestItem::SetCurrentCount(double value) {
    _currentCount = value;
    // Whole counts print without decimals.
    if (auto* label = a_.countText.Get()) label->SetText(fmt::format("{}/{}", value, target_));
    SetTargetAchieved(value >= target_);
}

void UIRequestItem::SetTargetAchieved(bool value) {
    _targetAchieved = value;
    if (auto* label = a_.countText.Get()) label->color = value ? a_.achievedColor : a_.unAchievedColor;
    if (auto* check = a_.greenCheck.Get()) check->SetActive(value);
}

}  // namespace Agrimo
