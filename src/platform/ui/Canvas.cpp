/*
 * Resolves which canvas governs a UI tree and places that tree's root element. Nested canvases
 * climb their parents to the root and take the pixel rectangle, scale factor and event camera from
 * it, while the helpers ending in AsRoot read this canvas' own settings and so are meant to be
 * called on the root. Enabling, disabling, reparenting or destroying a canvas can change the root,
 * so each of these invalidates the layout below it. PlaceRoot turns the covered pixels into a
 * position, rotation and scale, and remembers them in placed_ to skip repeated work.
 */
#include "platform/ui/Canvas.h"

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace platform {

namespace {
// A disabled canvas counts as absent, so the walks up the parents pass through it to the next one.
const Canvas* EnabledCanvasOn(const SceneObject& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return (c && c->Enabled()) ? c : nullptr;
}
}  // namespace

void Canvas::OnCreate() {
    RectTransform::Of(GetSceneObject());
    // The UI system answers raycasts for every canvas; it exists as soon as one does.
    GetEngine().GetService<UiSystem>().AddCanvas(*this);
}

void Canvas::OnEnable() { InvalidateTree(); }
void Canvas::OnDisable() { InvalidateTree(); }
void Canvas::OnParentChanged() { InvalidateTree(); }

void Canvas::OnDestroy() {
    InvalidateTree();
    // Found with a null check, so that destruction also works when there is no UI system.
    if (auto* ui = GetEngine().FindService<UiSystem>()) ui->RemoveCanvas(*this);
}

void Canvas::InvalidateTree() const {
    if (const RectTransform* rt = RectTransform::Find(GetSceneObject())) rt->Invalidate();
}

bool Canvas::IsRoot() const {
    for (const SceneObject* p = GetSceneObject().Parent(); p; p = p->Parent()) {
        if (EnabledCanvasOn(*p)) return false;
    }
    return true;
}

// The walk goes on past the first match, so the last one found is the outermost. With no enabled
// canvas above, this canvas is its own root, even while disabled.
const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const SceneObject* p = GetSceneObject().Parent(); p; p = p->Parent()) {
        if (const Canvas* c = EnabledCanvasOn(*p)) root = c;
    }
    return *root;
}

Canvas& Canvas::RootCanvas() {
    return const_cast<Canvas&>(static_cast<const Canvas&>(*this).RootCanvas());
}

// Recurses through the nearest enabled canvas above until one overrides sorting or has none above
// it. Order 5 without the override under a root of order 2 gives 2.
int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting) return sortingOrder;
    for (const SceneObject* p = GetSceneObject().Parent(); p; p = p->Parent()) {
        if (const Canvas* c = EnabledCanvasOn(*p)) return c->EffectiveSortingOrder();
    }
    return sortingOrder;
}

// Null also for a camera canvas whose camera is gone or inactive; the callers then take their
// overlay path.
Camera* Canvas::ScreenCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* cam = worldCamera.Get();
    return (cam && cam->IsActiveAndEnabled()) ? cam : nullptr;
}

glm::vec4 Canvas::PixelRectAsRoot() const {
    if (Camera* cam = ScreenCamera()) return cam->PixelRect();
    const glm::vec2 size = GetEngine().GetService<Screen>().Size();
    return {0.f, 0.f, size.x, size.y};
}

float Canvas::FactorAsRoot(const glm::vec4& pixels) const {
    if (renderMode == RenderMode::WorldSpace) return 1.f;
    const CanvasScaler* scaler = GetSceneObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1.f;
    return scaler->FactorFor({pixels.z, pixels.w});
}

Canvas::Cover Canvas::CoverOf() const {
    Cover cover;
    cover.pixels = PixelRectAsRoot();
    cover.factor = FactorAsRoot(cover.pixels);
    return cover;
}

glm::vec4 Canvas::PixelRect() const {
    return RootCanvas().PixelRectAsRoot();
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    return root.FactorAsRoot(root.PixelRectAsRoot());
}

// A driven root derives its size: 1920x1080 pixels at factor 1.5 give 1280x720 units. Other
// canvases, nested ones included, report their own rectangle.
glm::vec2 Canvas::Size() const {
    if (DrivesRoot()) {
        const Cover cover = CoverOf();
        return glm::vec2(cover.pixels.z, cover.pixels.w) / cover.factor;
    }
    const RectTransform* rt = GetSceneObject().GetComponent<RectTransform>();
    return rt ? rt->Size() : glm::vec2(0.f);
}

bool Canvas::DrivesRoot() const {
    return Enabled() && renderMode != RenderMode::WorldSpace && IsRoot();
}

Camera* Canvas::EventCamera() const {
    const Canvas& root = RootCanvas();
    switch (root.renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root.ScreenCamera();
        case RenderMode::WorldSpace:
            if (Camera* cam = root.worldCamera.Get()) return cam;
            return Camera::Main(GetEngine());
    }
    return nullptr;
}

bool Canvas::WorldToScreenPoint(const glm::vec3& world, glm::vec2& screen) const {
    if (Camera* cam = EventCamera()) {
        glm::vec3 p = cam->WorldToScreenPoint(world);
        // A point level with or behind a perspective camera has no meaningful projection; `screen`
        // is then left unwritten. An orthographic projection does not depend on depth.
        if (!cam->orthographic && p.z <= 0.f) return false;
        screen = {p.x, p.y};
        return true;
    }
    // Without a camera, just the screen-space modes can go on, because there world x and y are
    // already pixels.
    if (RootCanvas().renderMode == RenderMode::WorldSpace) return false;
    screen = {world.x, world.y};
    return true;
}

bool Canvas::ScreenPointToRay(const glm::vec2& screen, Ray& ray, bool& frontOnly) const {
    if (Camera* cam = EventCamera()) {
        ray = cam->ScreenPointToRay(screen);
        frontOnly = true;
        return true;
    }
    if (RootCanvas().renderMode == RenderMode::WorldSpace) return false;
    ray = Ray({screen.x, screen.y, 0.f}, {0.f, 0.f, 1.f});
    frontOnly = false;
    return true;
}

// Compares inputs alone, exactly and without a tolerance. A default Placement is not valid, so the
// first placement never matches.
bool Canvas::Placement::SameInputs(const Placement& o) const {
    return valid && o.valid && pixels == o.pixels && factor == o.factor && pivot == o.pivot &&
           planeDistance == o.planeDistance && camera == o.camera && cameraPosition == o.cameraPosition &&
           cameraRotation == o.cameraRotation && cameraPixels == o.cameraPixels && fieldOfView == o.fieldOfView &&
           orthographicSize == o.orthographicSize && orthographic == o.orthographic && parentScale == o.parentScale;
}

void Canvas::PlaceRoot(const RectTransform& root, const Cover& cover) const {
    Transform& t = GetTransform();
    Placement now;
    now.valid = true;
    now.pixels = cover.pixels;
    now.factor = cover.factor;
    now.pivot = root.Pivot();
    now.planeDistance = planeDistance;
    Camera* cam = ScreenCamera();
    now.camera = cam;
    if (cam) {
        const Transform& ct = cam->GetTransform();
        now.cameraPosition = ct.Position();
        now.cameraRotation = ct.Rotation();
        now.cameraPixels = cam->PixelRect();
        now.fieldOfView = cam->fieldOfView;
        now.orthographicSize = cam->orthographicSize;
        now.orthographic = cam->orthographic;
    }
    // Part of the inputs because the local scale written below divides it out.
    now.parentScale = t.Parent() ? t.Parent()->LossyScale() : glm::vec3(1.f);
    // Nothing it depends on changed and the Transform still holds what was written: the same values again.
    if (now.SameInputs(placed_) && t.Position() == placed_.position && t.Rotation() == placed_.rotation &&
        t.LocalScale() == placed_.scale) {
        return;
    }

    const glm::vec4& px = cover.pixels;
    const float factor = cover.factor;
    // The Transform sits at the pivot, not at a corner: pivot (0.5, 0.5) of a 1920x1080 rectangle
    // at the origin gives pixel (960, 540).
    const glm::vec2 pivotPixel = glm::vec2(px.x, px.y) + now.pivot * glm::vec2(px.z, px.w);

    glm::vec3 position{pivotPixel, 0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float worldPerUnit = factor;
    if (cam) {
        position = cam->ScreenToWorldPoint({pivotPixel, planeDistance});
        rotation = now.cameraRotation;
        // World height visible at the canvas plane: an orthographic size of 5 gives 10; a 60
        // degree field of view at distance 100 gives about 115.5.
        const float viewHeight = cam->orthographic
                                     ? 2.f * cam->orthographicSize
                                     : 2.f * planeDistance * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
        // World units per pixel times pixels per canvas unit: height 10 over 1080 pixels at factor
        // 2 gives about 0.0185. An empty viewport would divide by zero, so it gets 1.
        worldPerUnit = px.w > 0.f ? viewHeight / px.w * factor : 1.f;
    }

    if (t.Position() != position) t.SetPosition(position);
    if (t.Rotation() != rotation) t.SetRotation(rotation);
    glm::vec3 scale(worldPerUnit);
    for (int i = 0; i < 3; ++i) {
        // Cancels the parent's scale so that the world size comes out right: 0.5 under a parent
        // scale of 2 is written as 0.25. An axis the parent flattens to zero cannot be compensated
        // and keeps its undivided value.
        if (now.parentScale[i] != 0.f) scale[i] /= now.parentScale[i];
    }
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
    // Read back rather than copied from the computed values: the early return compares exactly,
    // and a world position or rotation may come back slightly rounded under a parent.
    now.position = t.Position();
    now.rotation = t.Rotation();
    now.scale = t.LocalScale();
    placed_ = now;
}

}  // namespace platform
