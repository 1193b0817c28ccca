// Where a camera is and how it sees: world position, world rotation and vertical field of view. Rigs
// compute one, the brain blends two and writes the result into the real camera.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

struct CameraPose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f;  // degrees

    // t = 0 gives a, t = 1 gives b; rotations take the shorter arc.
    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
        return CameraPose{glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
                          a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
    }
};

}  // namespace platform
