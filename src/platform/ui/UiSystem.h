// The UI of one engine as a whole: the draw order of every graphic on every canvas, the UI raycast the
// pointer event system asks before the 3D scene, and the once-per-frame update of UI transforms (before
// rendering) so that code reading plain Transforms sees current layout and screen size.
//
// Draw order, back to front: canvases by sorting order (a nested canvas with overrideSorting forms its own
// layer); at equal order world-space canvases first, then screen-space-camera ones, then overlays; then in
// the order canvases were created (a nested override after its parent). Inside one layer, graphics follow
// the hierarchy depth first: a parent before its children, siblings in sibling order, so later siblings
// are drawn over earlier ones. Raycasts walk the same order from the front.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/input/PointerHandlers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

class Camera;
class Canvas;
class Graphic;
class HorizontalLayoutGroup;
class RectTransform;

class UiSystem final : public Service, public UiHitProvider {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    struct DrawItem {
        Handle<Graphic> graphic;
        // The root canvas whose mode and camera put the graphic on the screen.
        Handle<Canvas> canvas;
        int sortingOrder = 0;
        // Colour alpha times canvas-group alpha.
        float alpha = 1.f;
        UiRect screenRect;
        // Screen rectangle the graphic is clipped to by RectMasks above it.
        bool clipped = false;
        UiRect clipRect;
    };
    // Every active graphic on an active, enabled canvas, back to front.
    std::vector<DrawItem> DrawList() const;

    // Every active raycast-target graphic whose rectangle holds the point, front to back, skipping subtrees
    // of canvas groups that do not block raycasts and parts clipped away by masks.
    void RaycastAll(const glm::vec2& screenPoint, std::vector<PointerHit>& out) const override;

    // While one lives, nothing but reads and refreshes of the UI may happen (raycasts, rectangles, the frame's
    // layout pass): an element brought up to date in it is not refreshed again in it. For runs of many reads
    // in a row, as a raycast's tests of every element; a pass opened inside another joins it.
    class RefreshPass {
    public:
        explicit RefreshPass(const UiSystem& ui);
        ~RefreshPass();
        RefreshPass(const RefreshPass&) = delete;
        RefreshPass& operator=(const RefreshPass&) = delete;

    private:
        const UiSystem& ui_;
        bool outer_ = false;
    };

    // Brings the Transform of every UI element up to date with anchors, layout groups and the screen. Only
    // what may have changed is visited: the roots of screen-space canvases (the screen, scaler or camera may
    // have changed), the children of layout groups (their fields and children may have), and the elements
    // marked by setters and re-parents since the last pass, with what is marked below them.
    void RefreshLayout();

private:
    friend class Canvas;
    friend class HorizontalLayoutGroup;
    friend class RectTransform;

    struct Layer;
    // What a canvas' fields say about the layers, so that a change of them is seen without a walk.
    struct CanvasKey {
        const Canvas* canvas = nullptr;
        RenderMode renderMode{};
        int sortingOrder = 0;
        bool overrideSorting = false;
        const Camera* screenCamera = nullptr;
        bool operator==(const CanvasKey& other) const = default;
    };
    // The layers of every drawn graphic, walked again only when the scene's structure or a canvas' fields
    // changed since the last walk: raycasts and draws ask for them several times a frame.
    const std::vector<Layer>& CollectLayers() const;
    void WalkLayers(std::vector<Layer>& layers) const;
    static CanvasKey KeyOf(const Canvas* canvas);
    // The canvases' fields are those the layers were walked with.
    bool KeysHold() const;

    // Registration, paired: a canvas or group adds itself when created and removes itself when destroyed.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(const Canvas& canvas);
    void AddGroup(HorizontalLayoutGroup& group);
    void RemoveGroup(const HorizontalLayoutGroup& group);
    // An element whose size went out of date; visited (with what is marked below it) by the next pass.
    void Queue(const RectTransform& rect);

    Engine& engine_;
    Engine::HookId renderHook_ = 0;
    std::vector<Handle<Canvas>> canvases_;  // creation order, which decides ties in the draw order
    std::vector<Handle<HorizontalLayoutGroup>> groups_;
    std::vector<Handle<RectTransform>> queued_;
    std::vector<Handle<RectTransform>> working_;  // the queue being refreshed
    // The cached layers and what they were walked at.
    mutable std::vector<Layer> layers_;
    mutable std::vector<CanvasKey> layerKeys_;
    mutable std::uint64_t layersVersion_ = 0;
    mutable bool layersValid_ = false;
    // Per exact component class (its type key): whether it is a graphic.
    mutable std::vector<std::pair<const void*, bool>> graphicKinds_;
    // The running RefreshPass's number (0: none). A raycast refreshes every element it tests, and each of
    // them its ancestors, so each raycast and the frame's layout pass run as one.
    mutable std::uint64_t refreshPass_ = 0;
    mutable std::uint64_t layersPass_ = 0;  // the pass in which the layers were last checked
    mutable std::uint64_t passCount_ = 0;
    // Counts every change of an element's size (or mark of it as out of date), so that work done in a pass
    // can tell whether the sizes it read still hold.
    mutable std::uint64_t sizeChanges_ = 0;
};

}  // namespace platform
