#include "onboarding/OnboardingCaption.h"

#include "ui/SpriteNames.h"
#include "ui/UILocalizedText.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace Agrimo {

namespace {
constexpr float kMargin = 24.f;  // between the pill's edge and the text
}  // namespace

UILocalizedText& OnboardingCaption::Build(platform::SceneObject& parent, const char* key, glm::vec2 at, glm::vec2 size,
                                          bool inWorld) {
    auto& engine = parent.GetEngine();
    auto& pill = engine.CreateObject("Caption", &parent);
    auto& rect = platform::RectTransform::Of(pill);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    auto& back = pill.AddComponent<platform::Image>();
    back.sprite = SpriteNames::BarBackground;
    back.type = platform::Image::Type::Sliced;
    back.raycastTarget = false;  // the player touches what lies under it
    pill.AddComponent<OnboardingCaption>().faceCamera = inWorld;

    auto& textObject = engine.CreateObject("Text", &pill);
    auto& textRect = platform::RectTransform::Of(textObject);
    textRect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    textRect.SetSizeDelta({-2.f * kMargin, 0.f});
    auto& label = textObject.AddComponent<platform::TextLabel>();
    label.fontSize = FontSize;
    label.shrinkToFit = true;
    label.minFontSize = LeastFontSize;
    label.alignX = platform::HorizontalAlign::Center;
    label.color = {1.f, 1.f, 1.f, 1.f};
    label.raycastTarget = false;
    return textObject.AddComponent<UILocalizedText>(key);
}

void OnboardingCaption::OnLateUpdate() {
    if (!faceCamera) {
        PauseUpdates(true);
        return;
    }
    if (auto* camera = platform::Camera::Main(GetEngine())) GetTransform().SetRotation(camera->GetTransform().Rotation());
}

}  // namespace Agrimo
