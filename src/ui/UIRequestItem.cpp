#include "ui/UIRequestItem.h"

#include "core/UnitPrefix.h"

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
    const bool achieved = value >= target_;
    // A met line reads its need twice ("51/51", with the check): the stock beyond it does not matter to the
    // card, and the text keeps one width however large the stock grows.
    const double shown = achieved ? target_ : value;
    if (auto* label = a_.countText.Get()) label->SetText(fmt::format("{}/{}", Count(shown), Count(target_)));
    SetTargetAchieved(achieved);
}

std::string UIRequestItem::Count(double value) {
    return UnitPrefix::SetMetricPrefix(static_cast<std::int64_t>(value));
}

void UIRequestItem::SetTargetAchieved(bool value) {
    _targetAchieved = value;
    if (auto* label = a_.countText.Get()) label->color = value ? a_.achievedColor : a_.unAchievedColor;
    if (auto* check = a_.greenCheck.Get()) check->SetActive(value);
}

}  // namespace Agrimo
