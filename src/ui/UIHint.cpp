#include "ui/UIHint.h"

#include "ui/UiNudge.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextLabel.h"

namespace Agrimo {

void UIHint::OnCreate() {
    if (auto* body = a_.body.Get()) body->SetActive(false);
}

bool UIHint::IsShown() const {
    const auto* body = a_.body.Get();
    return body && body->ActiveSelf();
}

void UIHint::Show(const std::string& text) {
    auto* body = a_.body.Get();
    if (!body) return;
    text_ = text;
    if (auto* label = a_.text.Get()) label->SetText(text);
    body->SetActive(true);
    UiNudge::Pulse(*body, 0.12f);
    hideCall_.Kill();
    const platform::Handle<platform::SceneObject> shown = body->GetHandle();
    hideCall_ = GetEngine().GetService<platform::Tweens>().DelayedCall(
        GetSceneObject(), ShowSeconds,
        [shown] {
            if (auto* b = shown.Get()) b->SetActive(false);
        },
        platform::TimeMode::Real);
}

}  // namespace Agrimo
