// The rectangle of a UI element, placed against its parent's rectangle by anchors, a pivot, an anchored
// position and a size delta. It drives the scene object's Transform, so world positions, re-parenting and
// scale tweens keep working on UI objects; moves made directly on the Transform (and re-parents that keep
// the world position) are adopted into the anchored position.
//
// Geometry, in the parent rectangle's units (canvas units):
//   anchor rectangle = parent rect min + parent size * [anchorMin, anchorMax]
//   size             = anchor rectangle size + sizeDelta
//   pivot point      = anchor rectangle min + anchor rectangle size * pivot + anchoredPosition
// The element's local origin is its pivot point, so its own rectangle is [-pivot * size, (1 - pivot) * size].
// An element whose parent has no RectTransform stands on its own: its size is sizeDelta and its Transform
// places it (world-space canvases). The root of a screen-space canvas is placed by its Canvas.
//
// Everything is computed from the current state when asked, so a changed screen size, parent size or layout
// shows at the next read; the UI system also brings every UI Transform up to date once per frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace platform {

class Canvas;
class SceneObject;

class RectTransform final : public Component {
public:
    // The object's RectTransform, added if it has none.
    static RectTransform& Of(SceneObject& object);

    const glm::vec2& AnchorMin() const { return anchorMin_; }
    const glm::vec2& AnchorMax() const { return anchorMax_; }
    const glm::vec2& Pivot() const { return pivot_; }
    const glm::vec2& SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const glm::vec2& v);
    void SetAnchorMax(const glm::vec2& v);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& v);
    void SetSizeDelta(const glm::vec2& v);
    // Sets sizeDelta so that the element gets this size with its current anchors and parent.
    void SetSize(const glm::vec2& size);

    // Adopts a move made on the Transform (or a re-parent) before answering.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& p);

    // The element's rectangle in its own local space (origin at the pivot), in canvas units.
    UiRect Rect() const;
    glm::vec2 Size() const;
    // World corners: bottom-left, top-left, top-right, bottom-right. On a screen-overlay canvas world units
    // are screen pixels.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // Bounding box of the corners in the root canvas' units, from its bottom-left corner (the reference
    // resolution's coordinates under a CanvasScaler); the own rectangle when there is no canvas.
    UiRect CanvasRect() const;
    // Bounding box of the corners on the screen, in pixels; empty when no camera can see the canvas.
    UiRect ScreenRect() const;

    // Where a screen point meets the element's plane, in its local space (and in world space); false when the
    // point cannot be mapped: no canvas or camera, an element seen edge-on or scaled to zero, or behind the
    // camera.
    bool ScreenPointToLocal(const glm::vec2& screenPoint, glm::vec2& local, glm::vec3* world = nullptr) const;
    bool ContainsScreenPoint(const glm::vec2& screenPoint) const;

    // The RectTransform of the parent object, or nullptr.
    RectTransform* ParentRect() const;
    // The outermost enabled canvas this element belongs to (its own if it carries the root), or nullptr.
    Canvas* RootCanvas() const;

    // Brings this element's Transform (and its ancestors') up to date with anchors, layout and screen.
    void Refresh() const;

protected:
    void OnCreate() override;

private:
    friend class HorizontalLayoutGroup;

    glm::vec2 RawSize() const;
    UiRect RawRect() const;
    // Anchor reference point (pivot point at anchoredPosition zero) in the parent's local space.
    glm::vec2 AnchorReference(const RectTransform& parent) const;
    void WriteLocalPosition(const glm::vec2& xy) const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.f};
    // Reconciled lazily with the Transform (see Refresh): a read adopts a move made on the Transform.
    mutable glm::vec2 anchoredPosition_{0.f};
    mutable bool synced_ = false;  // syncedLocal_ holds the local xy at the last refresh
    mutable glm::vec2 syncedLocal_{0.f};
};

}  // namespace platform
