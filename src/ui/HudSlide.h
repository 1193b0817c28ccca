// The slide of a HUD bar between its shown and hidden places: a tween of the rectangle's anchored y.
#pragma once

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace Agrimo {

inline platform::TweenHandle SlideAnchoredY(platform::RectTransform& rect, float y, float duration, float delay) {
    return rect.GetEngine()
        .GetService<platform::Tweens>()
        .AnchorMoveY(rect.GetSceneObject(),
                     platform::BindProperty<glm::vec2>(rect, &platform::RectTransform::AnchoredPosition,
                                                       &platform::RectTransform::SetAnchoredPosition),
                     y, duration)
        .SetDelay(delay);
}

}  // namespace Agrimo
