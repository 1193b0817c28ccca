// Interfaces a component implements to receive pointer events from the pointer event system. A press that
// begins on an object delivers its up, exit and drag events to that object's handlers even when the pointer
// has moved off it. Handlers are found on the hit object itself and, if it has none for that event, on its
// nearest ancestor that has one.
#pragma once

#include "platform/input/PointerEventData.h"

#include <vector>

namespace platform {

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    // A release over the object that received the press.
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// The UI toolkit provides this so the pointer event system can ask it what lies under a point before it
// tries the 3D scene. It appends every raycast-target element under the point, front to back.
class UiHitProvider {
public:
    virtual ~UiHitProvider() = default;
    virtual void RaycastAll(const glm::vec2& screenPoint, std::vector<PointerHit>& out) const = 0;
};

}  // namespace platform
