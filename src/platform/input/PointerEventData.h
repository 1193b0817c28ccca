// What a pointer handler is told about the press it receives: where the pointer is, where the press began,
// how far it moved this frame, and what was pressed and hit.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

// One object under a screen point, as the UI or the physics raycast found it.
struct PointerHit {
    Handle<SceneObject> object;
    int layer = 0;
    // Distance from the camera (3D) or 0 for UI; hits are ordered front to back.
    float distance = 0.f;
    glm::vec3 worldPoint{0.f};
    bool isUi = false;
};

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.f};       // screen pixels, origin bottom-left
    glm::vec2 delta{0.f};          // movement since the last frame
    glm::vec2 pressPosition{0.f};  // where the press began
    bool dragging = false;
    Handle<SceneObject> pressed;   // the object that received the press
    PointerHit currentHit;         // what is under the pointer now (empty object: nothing)
    PointerHit pressHit;           // what was under the pointer when the press began
};

}  // namespace platform
