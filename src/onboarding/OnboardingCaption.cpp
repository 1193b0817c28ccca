/*
 * Builds a caption pill with a localized line of text and, for captions in the world, keeps it
 * facing the camera and inside the screen. Build creates the objects and remembers the requested
 * place; OnLateUpdate then turns the pill and corrects its position every frame. A caption that is
 * not in the world needs neither and stops its updates.
 */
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
#include "platform/ui/UiRect.h"

#include <glm/vec4.hpp>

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
    auto& caption = pill.AddComponent<OnboardingCaption>();
    caption.faceCamera = inWorld;
    // Kept apart from the rect's own position, which KeepOnScreen changes.
    caption.at_ = at;

    auto& textObject = engine.CreateObject("Text", &pill);
    auto& textRect = platform::RectTransform::Of(textObject);
    textRect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // The anchors stretch the text over the pill, so a negative width insets it: a pill 300 wide
    // leaves 252 for the text, 24 free on each side.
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
    auto* camera = platform::Camera::Main(GetEngine());
    if (!camera) return;
    // Turned before measuring, because the rotation changes the rectangle the caption covers on
    // screen.
    GetTransform().SetRotation(camera->GetTransform().Rotation());
    KeepOnScreen(*camera);
}

// Measures the line where it was put and, if part of it would leave the screen, moves it in its hand's
// plane by what the screen needs: the hand's plane is mapped from screen points, so the move is in pixels.
void OnboardingCaption::KeepOnScreen(const platform::Camera& camera) {
    auto& rect = platform::RectTransform::Of(GetSceneObject());
    const platform::RectTransform* parent = rect.ParentRect();
    if (!parent) return;
    // Back to the requested place first, so each frame's shift is measured from there and last
    // frame's correction does not add up.
    if (rect.AnchoredPosition() != at_) rect.SetAnchoredPosition(at_);
    const platform::UiRect onScreen = rect.ScreenRect();
    const glm::vec4 pixels = camera.PixelRect();
    // A share of the screen's width, used for both axes so the border is equally wide all round.
    const float margin = ScreenMargin * pixels.z;
    const glm::vec2 low{pixels.x + margin, pixels.y + margin};
    const glm::vec2 high{pixels.x + pixels.z - margin, pixels.y + pixels.w - margin};
    glm::vec2 shift{0.f};
    for (int axis = 0; axis < 2; ++axis) {
        // A caption too large for the free space is centred, as neither edge could be satisfied
        // alone. Otherwise it moves just far enough: with low at 20 and a left edge at -30, the
        // shift is 50.
        if (onScreen.Size()[axis] >= high[axis] - low[axis]) {
            shift[axis] = (low[axis] + high[axis]) * 0.5f - onScreen.Center()[axis];
        } else if (onScreen.min[axis] < low[axis]) {
            shift[axis] = low[axis] - onScreen.min[axis];
        } else if (onScreen.max[axis] > high[axis]) {
            shift[axis] = high[axis] - onScreen.max[axis];
        }
    }
    if (shift == glm::vec2(0.f)) return;
    glm::vec2 from;
    glm::vec2 to;
    // Both points are mapped into the parent's plane, and their difference is the move in local
    // units. If either cannot be mapped, the caption stays at its requested place.
    if (!parent->ScreenPointToLocal(onScreen.Center(), from) ||
        !parent->ScreenPointToLocal(onScreen.Center() + shift, to)) {
        return;
    }
    rect.SetAnchoredPosition(at_ + (to - from));
}

}  // namespace Agrimo
