// Critically damped smoothing of a value towards a moving target: no overshoot, frame-rate independent, and
// continuous in velocity, so a damped parameter or a trailing camera never jerks when its target changes.
#pragma once

#include <glm/vec3.hpp>

namespace platform {

// Moves current towards target; smoothTime is roughly the seconds it takes to get there. velocity is the
// caller's state between calls (start it at zero). smoothTime <= 0 jumps to the target; deltaTime <= 0
// changes nothing. Inline: animators damp parameters every frame.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= 0.f) return current;
    if (smoothTime <= 0.f) {
        velocity = 0.f;
        return target;
    }
    // Closed-form step of a critically damped spring with stiffness set by smoothTime; exp(-x) is replaced by
    // its usual rational approximation, which stays stable for long frames.
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // The approximation can step past the target on a long frame; stop on it instead of swinging back.
    if ((target > current) == (result > target)) {
        result = target;
        velocity = 0.f;
    }
    return result;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);

}  // namespace platform
