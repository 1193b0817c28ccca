// Rotation helpers in the engine's convention: y up, left-handed, angles in degrees, Euler order Z then X
// then Y (so +90 degrees about y turns +z into +x). Euler angles read back in [0, 360).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);
// The rotation that looks along forward with the given up, +z being forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

inline constexpr glm::vec3 kForward{0.f, 0.f, 1.f};
inline constexpr glm::vec3 kRight{1.f, 0.f, 0.f};
inline constexpr glm::vec3 kUp{0.f, 1.f, 0.f};

}  // namespace platform
