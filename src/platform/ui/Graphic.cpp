/*
 * Ties a drawn element to its rectangle: creation makes sure the object has a RectTransform,
 * adding one when none is found.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Graphic::OnCreate() {
    RectTransform::Of(GetSceneObject());
}

RectTransform& Graphic::Rect() const {
    return RectTransform::Of(GetSceneObject());
}

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::AlphaAt(GetSceneObject());
}

}  // namespace platform
