// A camera component: perspective (or orthographic) projection looking along its transform's +z, with the
// conversions between world space and screen pixels (origin bottom-left) that input and overlays need.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerTable.h"
#include "platform/math/Ray.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace platform {

class Camera : public Component {
public:
    // Vertical field of view in degrees.
    float fieldOfView = 60.f;
    float nearClip = 0.3f;
    float farClip = 1000.f;
    bool orthographic = false;
    // Half the vertical size of the view in world units, for orthographic cameras.
    float orthographicSize = 5.f;
    // Part of the screen drawn into, normalised: x, y, width, height.
    glm::vec4 viewport{0.f, 0.f, 1.f, 1.f};
    // Higher depth draws later (on top).
    int depth = 0;
    LayerMask cullingMask = LayerTable::Everything;
    // The main camera is the one pointer rays are cast from.
    bool isMain = false;

    // The enabled main camera of the engine, or nullptr.
    static Camera* Main(const Engine& engine);

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    // Pixel rectangle of the viewport on the current screen: x, y, width, height.
    glm::vec4 PixelRect() const;
    float Aspect() const;

    // x, y in pixels; z is the distance in front of the camera along its forward axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // screen.z is the distance in front of the camera at which the point is placed.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The enabled cameras of an engine, so finding the main camera does not walk the scene.
class CameraRegistry final : public Service {
public:
    explicit CameraRegistry(Engine&) {}
    void Add(Camera& camera);
    void Remove(Camera& camera);
    const std::vector<Handle<Camera>>& Cameras() const { return cameras_; }

private:
    std::vector<Handle<Camera>> cameras_;
};

}  // namespace platform
