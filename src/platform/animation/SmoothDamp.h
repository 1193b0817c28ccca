// Critically damped smoothing of a value towards a moving target: no overshoot, frame-rate independent, and
// continuous in velocity, so a damped parameter or a trailing camera never jerks when its target changes.
#pragma once

#include <glm/vec3.hpp>

namespace platform {

// Moves current towards target; smoothTime is roughly the seconds it takes to get there. velocity is the
// caller's state between calls (start it at zero). smoothTime <= 0 jumps to the target; deltaTime <= 0
// changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);

}  // namespace platform
