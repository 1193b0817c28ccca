/*
 * Show stores the key and value, writes the text, activates the body and starts a timer that
 * deactivates it again. The key and value are kept because a language change builds the text anew
 * from them through the same WriteText.
 */
#include "ui/UIHint.h"

#include "core/Localization.h"
#include "ui/UiNudge.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextLabel.h"

namespace Agrimo {

void UIHint::OnCreate() {
    if (auto* body = a_.body.Get()) body->SetActive(false);
    if (auto* texts = Localization::Instance()) {
        languageSub_ = texts->Changed.Subscribe(*this, [this] {
            if (!key_.empty()) WriteText();
        });
    }
}

void UIHint::OnDestroy() {
    if (auto* texts = Localization::Instance(); texts && languageSub_) texts->Changed.Unsubscribe(languageSub_);
}

void UIHint::WriteText() {
    text_ = Localization::Format(key_, value_);
    if (auto* label = a_.text.Get()) label->SetText(text_);
}

bool UIHint::IsShown() const {
    const auto* body = a_.body.Get();
    return body && body->ActiveSelf();
}

void UIHint::Show(std::string key, int value) {
    auto* body = a_.body.Get();
    if (!body) return;
    key_ = std::move(key);
    value_ = value;
    WriteText();
    body->SetActive(true);
    UiNudge::Pulse(*body, 0.12f);
    // The previous hint's timer must go first, or it would hide the new hint early: one shown 1 s
    // after another would vanish after 0.8 s instead of 1.8 s.
    hideCall_.Kill();
    // The callback runs later, so it holds a handle and skips a body destroyed in the meantime.
    const platform::Handle<platform::SceneObject> shown = body->GetHandle();
    hideCall_ = GetEngine().GetService<platform::Tweens>().DelayedCall(
        GetSceneObject(), ShowSeconds,
        [shown] {
            if (auto* b = shown.Get()) b->SetActive(false);
        },
        platform::TimeMode::Real);
}

}  // namespace Agrimo
