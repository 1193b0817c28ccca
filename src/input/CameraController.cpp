#include "input/CameraController.h"

#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <stdexcept>

namespace Agrimo {

namespace {

// Lower limit first: a value below the minimum becomes the minimum, else one above the maximum the maximum.
float ClampLowFirst(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

int TriggerId(const char* name) {
    return platform::Animator::IdOf(name);
}

// Where the ray through a screen position (each coordinate from -1 to 1) meets the ground, relative to
// the point the rig looks at, for a rig at `offset` from that point looking at it with world up; nothing
// when the ray does not come down to the ground.
bool GroundOffsetOf(const glm::vec3& offset, float fieldOfView, float aspect, glm::vec2 screen, glm::vec2& out) {
    if (offset.y <= 0.f) return false;
    const glm::vec3 forward = glm::normalize(-offset);
    const glm::vec3 up(0.f, 1.f, 0.f);
    const glm::vec3 crossed = glm::cross(up, forward);
    if (glm::length(crossed) < 1e-4f) return false;  // looking straight down: no horizontal heading
    const glm::vec3 right = glm::normalize(crossed);
    const glm::vec3 cameraUp = glm::cross(forward, right);
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 ray = forward + cameraUp * (screen.y * t) + right * (screen.x * t * aspect);
    if (ray.y >= -1e-4f) return false;
    const glm::vec3 hit = offset + ray * (-offset.y / ray.y);
    out = {hit.x, hit.z};
    return true;
}

}  // namespace

void CameraController::OnCreate() { SetInstance(this); }

void CameraController::OnDestroy() { ClearInstance(this); }

platform::Transform* CameraController::CameraTarget() const {
    auto* target = cameraTarget.Get();
    return target ? &target->GetTransform() : nullptr;
}

void CameraController::Move(const glm::vec3& newPosition) {
    if (!canMove_) return;
    auto* target = CameraTarget();
    if (!target) return;
    glide_.Kill();  // the finger takes over
    const glm::vec3 p = target->Position();
    const float k = GetEngine().GetTime().DeltaTime() * movSpeed;
    const float x = ClampLowFirst(p.x + newPosition.x * k, cameraMinBounds.x, cameraMaxBounds.x);
    const float z = ClampLowFirst(p.z + newPosition.z * k, cameraMinBounds.y, cameraMaxBounds.y);
    target->SetPosition(KeepFarmOnScreen({x, 0.f, z}));
}

void CameraController::SetFarmArea(const glm::vec2& min, const glm::vec2& max) {
    farmMin_ = glm::min(min, max);
    farmMax_ = glm::max(min, max);
    hasFarmArea_ = true;
}

glm::vec3 CameraController::KeepFarmOnScreen(const glm::vec3& p) const {
    const auto* rig = inGameCamera.Get();
    const auto* main = mainCamera.Get();
    if (!hasFarmArea_ || !rig || !main) return p;
    const float aspect = main->Aspect();
    glm::vec2 side, below, above;
    // The ground under the screen positions that must still show farm, relative to the target.
    if (!GroundOffsetOf(rig->followOffset, rig->fieldOfView, aspect, {KeepSide, 0.f}, side) ||
        !GroundOffsetOf(rig->followOffset, rig->fieldOfView, aspect, {0.f, KeepAboveBar}, below) ||
        !GroundOffsetOf(rig->followOffset, rig->fieldOfView, aspect, {0.f, KeepBelowTop}, above)) {
        return p;
    }
    // The target may leave the farm sideways until the farm's edge sits halfway to the screen's side,
    // forwards until the farm's far edge comes down to just above the bar, and backwards until its near
    // edge rises to just below the counters.
    const float reach = std::abs(side.x);
    const float x = ClampLowFirst(p.x, farmMin_.x - reach, farmMax_.x + reach);
    const float z = ClampLowFirst(p.z, farmMin_.y - above.y, farmMax_.y - below.y);
    return {x, p.y, z};
}

void CameraController::GlideToFarm() {
    if (!canMove_) return;
    auto* target = cameraTarget.Get();
    if (!target || !hasFarmArea_) return;
    const glm::vec2 middle = 0.5f * (farmMin_ + farmMax_);
    const glm::vec3 to = KeepFarmOnScreen(ClampCamera({middle.x, 0.f, middle.y}));
    glide_.Kill();
    glide_ = GetEngine().GetService<platform::Tweens>().Move(*target, to, GlideDuration).SetEase(platform::Ease::OutCubic);
}

glm::vec3 CameraController::ClampCamera(const glm::vec3& targetPosition) const {
    return {ClampLowFirst(targetPosition.x, cameraMinBounds.x, cameraMaxBounds.x), 0.f,
            ClampLowFirst(targetPosition.z, cameraMinBounds.y, cameraMaxBounds.y)};
}

void CameraController::Zoom(bool zoomOut) {
    if (!canZoom_) return;
    auto* rig = inGameCamera.Get();
    if (!rig) return;
    if (zoomMin > zoomMax) throw std::invalid_argument("zoomMin");
    const float step = zoomSpeed * GetEngine().GetTime().DeltaTime();
    const float f = rig->fieldOfView + (zoomOut ? step : -step);
    rig->fieldOfView = ClampLowFirst(f, zoomMin, zoomMax);
    // Zooming in narrows the view: the target comes back as far as the farm needs to stay on the screen.
    if (auto* target = CameraTarget(); target && canMove_ && !glide_.IsActive()) {
        const glm::vec3 p = target->Position();
        const glm::vec3 kept = KeepFarmOnScreen(p);
        if (kept != p) target->SetPosition(kept);
    }
}

void CameraController::SetZoom(float zoom) {
    if (auto* rig = inGameCamera.Get()) rig->fieldOfView = zoom;
}

void CameraController::ShowInGameCamera() {
    static const int id = TriggerId(InGame);
    if (auto* a = cameraModeAnimator.Get()) a->SetTrigger(id);
}

void CameraController::ShowTargetCamera(platform::SceneObject& target) {
    static const int id = TriggerId(ShowExpansion);
    if (auto* rig = expansionCamera.Get()) rig->follow = target.GetHandle();
    if (auto* a = cameraModeAnimator.Get()) a->SetTrigger(id);
}

void CameraController::ShowAerialCamera() {
    static const int id = TriggerId(Aerial);
    if (auto* a = cameraModeAnimator.Get()) a->SetTrigger(id);
}

void CameraController::ResetCamera() {
    if (auto* rig = expansionCamera.Get()) rig->follow.Reset();
}

void CameraController::OnLateUpdate() {
    // The HUD canvas and the flying items are drawn by their own cameras and must line up with the world.
    auto* main = mainCamera.Get();
    if (!main) return;
    if (auto* ui = uiCamera.Get()) ui->fieldOfView = main->fieldOfView;
    if (auto* item = itemCamera.Get()) item->fieldOfView = main->fieldOfView;
}

}  // namespace Agrimo
