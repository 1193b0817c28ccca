/*
 * Checks that a camera's projections agree with one another on a 1080 by 1920 screen: world to
 * screen and back, and the ray through the same pixel. The camera is both pitched and turned, so
 * the points test more than one axis of its rotation.
 */
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/math/Rotation.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Camera, ScreenAndWorldRoundTripAndCentreRayLooksForward) {
    Engine engine{std::make_unique<ManualClock>()};
    engine.GetService<Screen>().SetSize(1080, 1920);
    SceneObject& o = engine.CreateObject("cam");
    o.GetTransform().SetPosition({0, 10, -5});
    o.GetTransform().SetLocalEulerAngles({60, 20, 0});
    auto& cam = o.AddComponent<Camera>();
    cam.fieldOfView = 40.f;
    cam.isMain = true;
    EXPECT_EQ(Camera::Main(engine), &cam);

    const glm::vec3 points[] = {{0, 0, 0}, {3, 0, 2}, {-4, 1, 7}};
    for (const auto& p : points) {
        glm::vec3 s = cam.WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.f);
        glm::vec3 back = cam.ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(back, p), 0.f, 1e-3f);
        Ray ray = cam.ScreenPointToRay({s.x, s.y});
        // With a direction of unit length, the dot product is the distance along the ray to the
        // spot nearest p. The ray passes through p only if that spot is p itself.
        float t = glm::dot(p - ray.origin, ray.direction);
        EXPECT_NEAR(glm::distance(ray.GetPoint(t), p), 0.f, 1e-3f) << "the ray through a point's pixel hits it";
    }
    Ray centre = cam.ScreenPointToRay({540, 960});
    EXPECT_NEAR(glm::distance(centre.direction, o.GetTransform().Forward()), 0.f, 1e-4f);
    // Screen y grows upwards: a point above the centre line is higher on screen.
    glm::vec3 up = cam.WorldToScreenPoint(cam.ScreenToWorldPoint({540, 960, 10}) + o.GetTransform().Up());
    EXPECT_GT(up.y, 960.f);
}
