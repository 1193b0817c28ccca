// Base of the UI elements that are drawn: a colour, and whether the element is hit by UI raycasts. The
// renderer draws graphics in the UI system's draw order; the element's rectangle is its RectTransform's.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec4.hpp>

namespace platform {

class RectTransform;

class Graphic : public Component {
public:
    glm::vec4 color{1.f};
    // Hit by UI raycasts (while active and not under a group that lets rays through).
    bool raycastTarget = true;

    RectTransform& Rect() const;
    // Colour alpha times the alpha of the canvas groups above.
    float EffectiveAlpha() const;

protected:
    void OnCreate() override;
};

}  // namespace platform
