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
// Sizes and placements are cached. A read first checks what it depends on: the root canvas (screen size,
// scaler, camera) and the layout group of its parent are looked at again, the element and its ancestors are
// recomputed if marked out of date, and a move made on the Transform is adopted; so a change shows at the
// next read. Setters and re-parents mark the element and its descendants; once per frame the UI system
// brings the Transforms of the marked elements (and of layout group children and canvas roots) up to date.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Ray.h"
#include "platform/ui/UiRect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace platform {

class Canvas;
class HorizontalLayoutGroup;
class LayoutElement;
class SceneObject;
class UiSystem;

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
    // The same for a ray already cast into this element's root canvas (Canvas::ScreenPointToRay), so that
    // many elements of one canvas can share it.
    bool RayToLocal(const Ray& ray, bool frontOnly, glm::vec2& local, glm::vec3* world = nullptr) const;
    bool ContainsScreenPoint(const glm::vec2& screenPoint) const;

    // The RectTransform of the parent object, or nullptr.
    RectTransform* ParentRect() const;
    // The outermost enabled canvas this element belongs to (its own if it carries the root), or nullptr.
    Canvas* RootCanvas() const;

    // Brings this element's Transform (and its ancestors') up to date with anchors, layout and screen.
    void Refresh() const;

protected:
    void OnCreate() override;
    void OnParentChanged() override;
    void OnDestroy() override;

private:
    friend class HorizontalLayoutGroup;
    friend class UiSystem;
    friend class Canvas;

    // Components this element's geometry depends on, looked up again when either object's components or the
    // parent change.
    struct Links {
        const SceneObject* parentObject = nullptr;
        std::uint32_t ownVersion = 0;
        std::uint32_t parentVersion = 0;
        bool valid = false;
        RectTransform* parentRect = nullptr;
        Canvas* canvas = nullptr;
        HorizontalLayoutGroup* parentGroup = nullptr;
        LayoutElement* layoutElement = nullptr;
    };
    const Links& Lookups() const;
    static RectTransform* Find(const SceneObject& object);

    glm::vec2 RawSize() const { return size_; }
    UiRect RawRect() const;
    // Anchor reference point (pivot point at anchoredPosition zero) in the parent's local space.
    glm::vec2 AnchorReference(const RectTransform& parent) const;
    void WriteLocalPosition(const glm::vec2& xy) const;

    // Marks this element's size and its descendants' as out of date and queues it for the frame's refresh.
    void Invalidate() const;
    void MarkResized() const;
    // Tells the UI system that a size changed or went out of date (see HorizontalLayoutGroup::Arrange).
    void CountSizeChange() const;
    void MarkChildrenResized() const;
    // The steps of Refresh: the root of a tree, the size from the parent, the place from the anchors.
    void UpdateTop(const Canvas* drivingCanvas) const;
    void UpdateSize(const RectTransform& parent) const;
    void UpdatePlacement(const RectTransform& parent) const;
    // Refresh with the parent known to be up to date already when it is currentParent.
    void RefreshStep(const RectTransform* currentParent) const;
    // Refresh of this element and every marked element below it (the UI system's frame pass).
    void RefreshTree(const RectTransform* currentParent = nullptr) const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.f};
    // Reconciled lazily with the Transform (see Refresh): a read adopts a move made on the Transform.
    mutable glm::vec2 anchoredPosition_{0.f};
    mutable bool synced_ = false;  // syncedLocal_ holds the local xy at the last refresh
    mutable glm::vec2 syncedLocal_{0.f};

    enum class Kind : std::uint8_t { Unknown, CanvasRoot, Alone, Child };
    mutable Links links_;
    mutable Kind kind_ = Kind::Unknown;
    mutable UiSystem* ui_ = nullptr;  // the engine's service, which outlives every element
    mutable glm::vec2 size_{100.f};
    // Invariant: an element whose size is out of date has all its descendants out of date too.
    mutable bool sizeDirty_ = true;
    mutable bool placementDirty_ = true;
    // Set with sizeDirty_, cleared only by the frame pass, which walks down through marked elements.
    mutable bool treeDirty_ = true;
    mutable bool queued_ = false;
    // The UI system's refresh pass in which this element was last brought up to date (0: none).
    mutable std::uint64_t refreshedInPass_ = 0;
};

}  // namespace platform
