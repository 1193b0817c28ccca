#include "ui/UIProgressBar.h"

#include "ui/UIItem.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

#include <fmt/format.h>

namespace Agrimo {

void UIProgressBar::SetCurrentCount(std::int32_t value) {
    _currentCount = value;
    progressText_ = fmt::format("{} / {}", value, maxCount_);
    _fillAmount = static_cast<float>(value) / static_cast<float>(maxCount_);
    fillRoutine_.Stop();
    // One routine at a time: a falling target is set in the first step, a rising one is approached.
    fillRoutine_ = StartRoutine(platform::Routine().Loop([this]() -> std::optional<platform::Wait> {
        if (fill_ < _fillAmount) {
            fill_ += GetEngine().GetTime().DeltaTime() * fillBarSpeed_;
            return platform::Wait::Frame();
        }
        fill_ = _fillAmount;
        return std::nullopt;
    }));
}

void UIProgressBar::SetLevel(std::int32_t value) { levelText_ = fmt::format("{}", value); }

void UIProgressBar::SetMaxLevel() {
    progressText_ = "Max Level";
    _fillAmount = 1.f;
}

platform::Transform& UIProgressBar::StarTransform() const {
    const auto* image = star.Get();
    return image ? image->GetTransform() : GetTransform();
}

void UIProgressBar::AnimateIcon() {
    platform::SceneObject& target = StarTransform().Owner();
    if (_starTween.IsActive()) {
        _starTween.Kill(false);
        target.GetTransform().SetLocalScale(glm::vec3(1.f));
    }
    _starTween = GetEngine().GetService<platform::Tweens>().PunchScale(target, glm::vec3(UIItem::IconPunch),
                                                                       UIItem::IconPunchDuration, 10, 1.f);
}

}  // namespace Agrimo
