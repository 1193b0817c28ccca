/*
 * Shows one resource's icon and amount, and keeps the sprite name and formatted amount in its own
 * fields so that they can be read without widgets. AnimateIcon punches the object that
 * IconTransform picks, which is the same one flying items aim at.
 */
#include "ui/UIItem.h"

#include "core/UnitPrefix.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace Agrimo {

void UIItem::SetResource(ResourceDataRef resource) {
    if (resource == _resource) return;
    _resource = std::move(resource);
    // An empty record has to leave here, before the icon is read through it.
    if (!_resource) return;
    iconSprite_ = _resource->Icon();
    if (auto* image = icon.Get()) image->sprite = iconSprite_;
}

void UIItem::SetCount(std::int64_t value) {
    _count = value;
    countText_ = UnitPrefix::SetMetricPrefix(value);
    if (auto* label = countText.Get()) label->SetText(countText_);
}

platform::Transform& UIItem::IconTransform() const {
    const auto* image = icon.Get();
    return image ? image->GetTransform() : GetTransform();
}

void UIItem::AnimateIcon() {
    platform::SceneObject& target = IconTransform().Owner();
    if (_iconTween.IsActive()) {
        _iconTween.Kill(false);
        // A punch stopped midway leaves the scale wherever it was, and the next punch would swing
        // around that value.
        target.GetTransform().SetLocalScale(glm::vec3(1.f));
    }
    _iconTween = GetEngine().GetService<platform::Tweens>().PunchScale(target, glm::vec3(IconPunch),
                                                                       IconPunchDuration, 10, 1.f);
}

}  // namespace Agrimo
