// A horizontal scroll view: dragging moves the content sideways inside the viewport, never past its ends,
// and a released drag glides on and slows down. The normalised position is 0 with the content's left edge
// at the viewport's left edge and 1 with its right edge at the viewport's right edge; content no wider than
// the viewport stays at 0.
//
// The content is a child of the viewport (no scale between them) and is moved through its anchored position.
// The drag handlers are public so a widget that receives the drag itself (a button in the row) can pass the
// gesture on.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/input/PointerHandlers.h"

#include <glm/vec2.hpp>

namespace platform {

class RectTransform;

class ScrollView final : public Component,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler {
public:
    Handle<RectTransform> content;
    // Empty: this object's own rectangle.
    Handle<RectTransform> viewport;
    bool inertia = true;
    // Share of the glide speed left after one second.
    float decelerationRate = 0.135f;
    // Below this speed (canvas units per second) a glide stops.
    static constexpr float StopSpeed = 1.f;

    float NormalizedPosition() const;
    // Clamped to 0..1; stops any glide.
    void SetNormalizedPosition(float position);
    // Content width minus viewport width (0 when the content fits), in viewport units.
    float ScrollRange() const;
    // Content left edge relative to the viewport's left edge: 0 down to -ScrollRange().
    float Offset() const;
    // Moves the content to the offset, clamped to the range; stops any glide.
    void SetOffset(float offset);
    // The offset in range nearest the current one at which `item` (an element inside the content) lies
    // wholly inside the viewport, or as much of it as fits when it is wider.
    float OffsetShowing(const RectTransform& item) const;
    // Canvas units per second; positive moves the content right.
    float Velocity() const { return velocity_; }
    bool IsDragging() const { return dragging_; }
    void StopMovement() { velocity_ = 0.f; }

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

protected:
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* Viewport() const;
    bool PointerInViewport(const glm::vec2& screen, float& x) const;
    // Moves the content so its offset becomes `offset`, clamped; returns the offset reached.
    float MoveTo(float offset);
    // The same with the content's current offset already measured.
    float MoveFrom(float current, float offset);
    // The same with the scroll range measured too.
    float MoveWithin(float current, float offset, float range);
    // Offset() and ScrollRange() from one look at the content's corners (each element is refreshed once).
    struct Extent {
        float offset = 0.f;
        float range = 0.f;
    };
    Extent Measure() const;

    bool dragging_ = false;
    float dragStartPointer_ = 0.f;  // viewport-local x of the pointer when the drag began
    float dragStartOffset_ = 0.f;
    float lastFrameOffset_ = 0.f;
    float velocity_ = 0.f;
};

}  // namespace platform
