/*
 * Carries one press through the pointer events: going down arms it, up and exit end just the
 * pressed look, and a click uses the arming up.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetSceneObject());
}

void Button::OnPointerDown(const PointerEventData&) {
    armed_ = IsInteractable();
    pressed_ = armed_;
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerExit(const PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEventData&) {
    const bool fire = armed_ && IsInteractable();
    // Disarmed before raising, so one press raises Clicked at most once.
    armed_ = false;
    if (fire) Clicked.Raise();
}

void Button::OnDisable() {
    pressed_ = false;
    armed_ = false;
}

}  // namespace platform
