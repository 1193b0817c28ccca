// The root of a tree of UI elements: says how the tree is put on the screen (over everything, on a plane in
// front of a camera, or placed in the world like any object) and in which order canvases are drawn.
//
// A canvas on an object below another enabled canvas is nested: its elements belong to the outer canvas'
// tree and are laid out against their parents as usual; with overrideSorting it draws (and is hit) in its own
// sorting order instead of its parent's.
//
// Screen-space canvases place their root element themselves and size it to the screen (or the camera's
// viewport) divided by the scale factor of a CanvasScaler on the same object. On an overlay canvas world
// units are screen pixels; on a camera canvas the root lies at planeDistance in front of the camera, facing
// it, so that it exactly covers the view. A camera canvas without a live camera behaves as an overlay.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Ray.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

namespace platform {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera a screen-space-camera canvas is drawn in front of; for a world-space canvas the camera that
    // screen points are cast from (empty: the main camera).
    Handle<Camera> worldCamera;
    // Distance of a screen-space-camera canvas from its camera, in world units.
    float planeDistance = 100.f;
    // Higher orders are drawn later, so in front; a nested canvas uses its own only with overrideSorting.
    int sortingOrder = 0;
    bool overrideSorting = false;

    // No enabled canvas above this one.
    bool IsRoot() const;
    // The outermost enabled canvas at or above this one.
    const Canvas& RootCanvas() const;
    Canvas& RootCanvas();
    // The order this canvas' own elements are drawn and hit in.
    int EffectiveSortingOrder() const;

    // Screen pixels per canvas unit: the factor of the CanvasScaler on the root of a screen-space canvas (1
    // without one); 1 for world-space canvases.
    float ScaleFactor() const;
    // Size of the root rectangle in canvas units: the covered pixel rectangle divided by the scale factor (a
    // world-space canvas: its root element's own size).
    glm::vec2 Size() const;
    // The screen pixels the canvas covers: x, y, width, height (the whole screen, or the camera's viewport).
    glm::vec4 PixelRect() const;

    // The camera screen points are cast through: none for an overlay (screen and world coincide).
    Camera* EventCamera() const;
    // World point to screen pixels through the root canvas; false when no camera sees it.
    bool WorldToScreenPoint(const glm::vec3& world, glm::vec2& screen) const;
    // The ray a screen point casts into this canvas; frontOnly tells whether hits behind its origin count
    // (a camera ray) or not (the overlay's ray along +z, where the point may lie at any depth).
    bool ScreenPointToRay(const glm::vec2& screen, Ray& ray, bool& frontOnly) const;

    // This canvas places its root element (an enabled, root, screen-space canvas).
    bool DrivesRoot() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnDestroy() override;

private:
    friend class RectTransform;

    // What a root canvas covers: its pixel rectangle and the scale factor, found together.
    struct Cover {
        glm::vec4 pixels{0.f};
        float factor = 1.f;
    };
    Cover CoverOf() const;  // of this canvas as a root
    glm::vec4 PixelRectAsRoot() const;
    float FactorAsRoot(const glm::vec4& pixels) const;
    // The elements below are laid out against another rectangle now.
    void InvalidateTree() const;
    // Places the root element's Transform so the canvas covers its pixel rectangle.
    void PlaceRoot(const RectTransform& root, const Cover& cover) const;

    // What a root placement was computed from and what it wrote: every element's refresh places the root
    // again, and mostly nothing it depends on has moved since the last time.
    struct Placement {
        bool valid = false;
        glm::vec4 pixels{0.f};
        float factor = 1.f;
        glm::vec2 pivot{0.f};
        float planeDistance = 0.f;
        const Camera* camera = nullptr;
        glm::vec3 cameraPosition{0.f};
        glm::quat cameraRotation{1.f, 0.f, 0.f, 0.f};
        glm::vec4 cameraPixels{0.f};
        float fieldOfView = 0.f;
        float orthographicSize = 0.f;
        bool orthographic = false;
        glm::vec3 parentScale{1.f};
        // Written to the root's Transform.
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 scale{1.f};

        bool SameInputs(const Placement& o) const;
    };
    mutable Placement placed_;
    Camera* ScreenCamera() const;  // the live camera of a screen-space-camera canvas
};

}  // namespace platform
