/*
 * Shows the level, the progress within it and a fill that rises frame by frame, and slides the bar
 * in and out with the game state. SetCurrentCount writes the text and sets a target fill, which a
 * routine then approaches through SetFill. It divides by maxCount_, so a nonzero maximum must be
 * in place before the count is set.
 */
#include "ui/UIProgressBar.h"

#include "ui/HudSlide.h"

#include "core/GameManager.h"
#include "core/Localization.h"
#include "ui/UIItem.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <fmt/format.h>

namespace Agrimo {

void UIProgressBar::OnCreate() {
    if (auto* game = GameManager::Instance()) {
        game->StateChanged.Subscribe(*this, [this](GameState s) { GameStateChanged(s); });
    }
    if (auto* texts = Localization::Instance()) {
        texts->Changed.Subscribe(*this, [this] {
            // The count text is only digits and a slash, so a language change needs to rewrite
            // nothing but the maximum-level text.
            if (!atMaxLevel_) return;
            progressText_ = Localization::Text("progress.maxLevel");
            if (auto* label = progressText.Get()) label->SetText(progressText_);
        });
    }
}

void UIProgressBar::SetFill(float value) {
    fill_ = value;
    if (auto* image = fillImage.Get()) image->SetFillAmount(value);
}

void UIProgressBar::SetCurrentCount(std::int32_t value) {
    atMaxLevel_ = false;
    _currentCount = value;
    progressText_ = fmt::format("{} / {}", value, maxCount_);
    if (auto* label = progressText.Get()) label->SetText(progressText_);
    // Both sides are cast before dividing: 30 of 120 gives 0.25, where integer division would give
    // 0.
    _fillAmount = static_cast<float>(value) / static_cast<float>(maxCount_);
    fillRoutine_.Stop();
    // One routine at a time: a falling target is set in the first step, a rising one is approached.
    fillRoutine_ = StartRoutine(platform::Routine().Loop([this]() -> std::optional<platform::Wait> {
        // The step depends on frame time, so the last one may pass the target, and the next run
        // sets the exact value. With a speed of 0.5 and frames of 0.1 s, a fill of 0.48 aiming at
        // 0.5 goes to 0.53, then to 0.5.
        if (fill_ < _fillAmount) {
            SetFill(fill_ + GetEngine().GetTime().DeltaTime() * fillBarSpeed_);
            return platform::Wait::Frame();
        }
        SetFill(_fillAmount);
        return std::nullopt;
    }));
}

void UIProgressBar::SetLevel(std::int32_t value) {
    levelText_ = fmt::format("{}", value);
    if (auto* label = levelText.Get()) label->SetText(levelText_);
}

void UIProgressBar::SetMaxLevel() {
    // Lets the language subscription rewrite this text; SetCurrentCount clears the flag again.
    atMaxLevel_ = true;
    progressText_ = Localization::Text("progress.maxLevel");
    if (auto* label = progressText.Get()) label->SetText(progressText_);
    // A fill routine that is still running reads this target at each step, so it carries on up to
    // 1.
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
        // Back to the resting scale, since the stopped punch may have left the star larger or
        // smaller.
        target.GetTransform().SetLocalScale(glm::vec3(1.f));
    }
    _starTween = GetEngine().GetService<platform::Tweens>().PunchScale(target, glm::vec3(UIItem::IconPunch),
                                                                       UIItem::IconPunchDuration, 10, 1.f);
}

void UIProgressBar::GameStateChanged(GameState obj) {
    auto* bar = layout.Get();
    // Capturing by reference is enough because the lambda is called only within this method; bar
    // must be tested before each call.
    auto slide = [&](float y) { return SlideAnchoredY(*bar, y, SlideDuration, SlideDelay); };
    switch (obj) {
        case GameState::None:
            return;
        case GameState::Gameplay:
            if (bar) slide(ShownY).SetEase(platform::Ease::OutBack);
            return;
        case GameState::Selection:
        // Selecting a piece and the truck state both slide the bar away, without the overshooting
        // ease used when it returns.
        case GameState::Truck:
            if (bar) slide(HiddenY);
            return;
    }
    throw ArgumentOutOfRange("obj");
}

}  // namespace Agrimo
