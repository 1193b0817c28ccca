#include "ui/UIItem.h"

#include "core/UnitPrefix.h"

namespace Agrimo {

void UIItem::SetResource(ResourceDataRef resource) {
    if (resource == _resource) return;
    _resource = std::move(resource);
    if (_resource) iconSprite_ = _resource->Icon();
}

void UIItem::SetCount(std::int64_t value) {
    _count = value;
    countText_ = UnitPrefix::SetMetricPrefix(value);
}

}  // namespace Agrimo
