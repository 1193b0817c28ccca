#include "input/CameraController.h"

#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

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
    const glm::vec3 p = target->Position();
    const float k = GetEngine().GetTime().DeltaTime() * movSpeed;
    const float x = ClampLowFirst(p.x + newPosition.x * k, cameraMinBounds.x, cameraMaxBounds.x);
    const float z = ClampLowFirst(p.z + newPosition.z * k, cameraMinBounds.y, cameraMaxBounds.y);
    target->SetPosition({x, 0.f, z});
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
