#include "ui/UIProgressBar.h"

#include "platform/core/Engine.h"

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

}  // namespace Agrimo
