/*
 * Keeps the engine's list of enabled cameras and maps points between world space and screen
 * pixels. Cameras enter and leave the registry through their enable and disable hooks, and the
 * main-camera lookup searches only that list. The pixel rectangle comes from the screen size and
 * the viewport; it gives the aspect ratio, which shapes both the projection matrix and the reverse
 * mapping. The two mappings must therefore change together, or a point will not survive the round
 * trip.
 */
#include "platform/camera/Camera.h"

#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace platform {

Camera* Camera::Main(const Engine& engine) {
    const auto* registry = engine.FindService<CameraRegistry>();
    if (!registry) return nullptr;
    // The first registered camera with isMain set wins; handles that yield null are passed over.
    for (const auto& h : registry->Cameras()) {
        if (Camera* c = h.Get(); c && c->isMain) return c;
    }
    return nullptr;
}

void Camera::OnEnable() { GetEngine().GetService<CameraRegistry>().Add(*this); }

void Camera::OnDisable() {
    if (auto* registry = GetEngine().FindService<CameraRegistry>()) registry->Remove(*this);
}

void CameraRegistry::Add(Camera& camera) {
    for (const auto& h : cameras_) {
        if (h.Get() == &camera) return;
    }
    cameras_.emplace_back(&camera);
}

void CameraRegistry::Remove(Camera& camera) {
    // Handles that no longer lead to a camera are dropped in the same pass.
    cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(),
                                  [&](const Handle<Camera>& h) { return !h.Get() || h.Get() == &camera; }),
                   cameras_.end());
}

glm::vec4 Camera::PixelRect() const {
    // Used when there is no Screen service; a viewport of (0, 0.5, 1, 0.5) then gives the
    // rectangle (0, 960, 1080, 960).
    glm::vec2 size(1080.f, 1920.f);
    if (auto* screen = GetEngine().FindService<Screen>()) size = screen->Size();
    return {viewport.x * size.x, viewport.y * size.y, viewport.z * size.x, viewport.w * size.y};
}

float Camera::Aspect() const {
    glm::vec4 r = PixelRect();
    return r.w > 0.f ? r.z / r.w : 1.f;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Scale is left out, so a scaled object does not distort the view.
    glm::mat4 world = glm::translate(glm::mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    // Left-handed: the camera looks along +z, depth maps to [-1, 1].
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.f);
    glm::vec4 clip = ProjectionMatrix() * view;
    glm::vec4 r = PixelRect();
    // In perspective, w is zero for a point level with the camera, which would divide by zero.
    // Behind the camera w is negative and x and y come out mirrored, so callers need to check the
    // sign of z.
    if (clip.w == 0.f) return {r.x, r.y, view.z};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (ndc.y * 0.5f + 0.5f) * r.w, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec4 r = PixelRect();
    float nx = r.z > 0.f ? ((screen.x - r.x) / r.z) * 2.f - 1.f : 0.f;
    float ny = r.w > 0.f ? ((screen.y - r.y) / r.w) * 2.f - 1.f : 0.f;
    glm::vec3 viewPoint;
    if (orthographic) {
        viewPoint = {nx * orthographicSize * Aspect(), ny * orthographicSize, screen.z};
    } else {
        // Half the view's height at distance 1; at 60 degrees it is about 0.577, so 5.77 units at
        // distance 10.
        float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        viewPoint = {nx * tanHalf * Aspect() * screen.z, ny * tanHalf * screen.z, screen.z};
    }
    return GetTransform().Position() + GetTransform().Rotation() * viewPoint;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClip});
    // Orthographic rays run parallel, each from its own point on the near plane; perspective rays
    // all start at the camera and need a nonzero nearClip to have a direction.
    if (orthographic) return Ray(nearPoint, GetTransform().Forward());
    return Ray(GetTransform().Position(), nearPoint - GetTransform().Position());
}

}  // namespace platform
