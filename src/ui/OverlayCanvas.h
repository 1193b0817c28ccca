// A world-space canvas floating a little above a land piece, in canvas units of a hundredth of a world unit:
// what the selection bar, its tutorial hand and the hold arrow are drawn on.
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Agrimo {

inline constexpr float OverlayCanvasScale = 0.01f;
inline constexpr float OverlayHeight = 1.2f;

inline platform::Canvas& MakeOverlayCanvas(platform::SceneObject& object, const glm::vec2& size) {
    auto& canvas = object.AddComponent<platform::Canvas>();
    canvas.renderMode = platform::RenderMode::WorldSpace;
    platform::RectTransform::Of(object).SetSizeDelta(size);
    // Placed once the canvas is a world-space one: a new canvas starts as a screen overlay and places its
    // object over the whole screen.
    object.GetTransform().SetLocalPosition({0.f, OverlayHeight, 0.f});
    object.GetTransform().SetLocalScale(glm::vec3(OverlayCanvasScale));
    return canvas;
}

}  // namespace Agrimo
