// Owns the game's cameras: the gameplay rig looks at a movable target on the ground that panning moves
// within rectangular bounds, and never so far that the farm's ground in play leaves the screen; pinching
// changes the rig's field of view within limits; an animator blends to the follow view (the truck) or the
// aerial view (between farms).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/core/Handle.h"
#include "platform/tween/TweenHandle.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {
class Animator;
class Camera;
class SceneObject;
class Transform;
class VirtualCamera;
}  // namespace platform

namespace Agrimo {

class CameraController : public platform::Component, public platform::GlobalInstance<CameraController> {
public:
    // How much of the farm a pan must leave on the screen, as screen positions from -1 (left or bottom edge)
    // to 1 (right or top edge): the farm reaches at least halfway from the centre to the far side, above
    // the inventory bar that covers the bottom third, and below the counters along the top.
    static constexpr float KeepSide = 0.5f;
    static constexpr float KeepAboveBar = -0.05f;
    static constexpr float KeepBelowTop = 0.4f;
    // Seconds of the glide back over the farm.
    static constexpr float GlideDuration = 0.45f;

    // Animator triggers of the three views.
    static constexpr const char* InGame = "InGame";
    static constexpr const char* ShowExpansion = "ShowExpansion";
    static constexpr const char* Aerial = "Aerial";

    // --- Authored
    platform::Handle<platform::Animator> cameraModeAnimator;
    platform::Handle<platform::VirtualCamera> inGameCamera;     // its field of view is the zoom
    platform::Handle<platform::VirtualCamera> expansionCamera;  // follow target set at run time
    platform::Handle<platform::Camera> mainCamera;
    platform::Handle<platform::Camera> uiCamera;
    platform::Handle<platform::Camera> itemCamera;
    platform::Handle<platform::SceneObject> cameraTarget;
    float movSpeed = 0.02f;   // target moves by pixel delta x frame time x movSpeed
    float zoomSpeed = 30.f;   // degrees of field of view per second of pinching
    float zoomMax = 60.f;
    float zoomMin = 30.f;
    glm::vec2 cameraMaxBounds{5.f, 5.f};     // x limits world x, y limits world z
    glm::vec2 cameraMinBounds{-5.f, -5.f};

    bool CanMove() const { return canMove_; }
    void SetCanMove(bool value) { canMove_ = value; }
    bool CanZoom() const { return canZoom_; }
    void SetCanZoom(bool value) { canZoom_ = value; }
    platform::Transform* CameraTarget() const;
    platform::Camera* UICamera() const { return uiCamera.Get(); }

    // A pan step in screen space (x and z used); ignored while panning is off.
    void Move(const glm::vec3& newPosition);
    // One pinch step; ignored while zooming is off. zoomMin above zoomMax throws std::invalid_argument.
    void Zoom(bool zoomOut);
    // Sets the gameplay field of view directly, limits not applied.
    void SetZoom(float zoom);
    void ShowInGameCamera();
    void ShowTargetCamera(platform::SceneObject& target);
    void ShowAerialCamera();
    void ResetCamera();

    // The ground in play (world x and z of its corners): pans and zooms keep part of it on the screen.
    void SetFarmArea(const glm::vec2& min, const glm::vec2& max);
    void ClearFarmArea() { hasFarmArea_ = false; }
    bool HasFarmArea() const { return hasFarmArea_; }
    // Glides the target back over the middle of the ground in play; a pan stops the glide.
    void GlideToFarm();
    bool IsGliding() const { return glide_.IsActive(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    glm::vec3 ClampCamera(const glm::vec3& targetPosition) const;
    // The target moved, where needed, so that the ground in play stays on the screen at the current zoom.
    glm::vec3 KeepFarmOnScreen(const glm::vec3& targetPosition) const;

    bool canMove_ = true;
    bool canZoom_ = true;
    bool hasFarmArea_ = false;
    glm::vec2 farmMin_{0.f};
    glm::vec2 farmMax_{0.f};
    platform::TweenHandle glide_;
};

}  // namespace Agrimo
