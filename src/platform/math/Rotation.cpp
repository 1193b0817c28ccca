#include "platform/math/Rotation.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

namespace {

// AngleAxis about an axis of length 1, to the bit: normalising such an axis gives it back unchanged, and a
// turn of exactly +0 degrees is the identity with +0 parts, so it needs no sine or cosine. Animation curves
// turn about one axis, so two of the three turns of EulerToQuat are such zeros.
glm::quat TurnAboutUnitAxis(float degrees, const glm::vec3& axis) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &degrees, sizeof bits);
    if (bits == 0u) return glm::quat(1.f, 0.f, 0.f, 0.f);
    return glm::angleAxis(glm::radians(degrees), axis);
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    // Applied to a vector: z first, then x, then y.
    return TurnAboutUnitAxis(degrees.y, kUp) * TurnAboutUnitAxis(degrees.x, kRight) *
           TurnAboutUnitAxis(degrees.z, kForward);
}

float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0.f) d += 360.f;
    // fmod of a tiny negative value can round up to exactly 360.
    if (d >= 360.f) d -= 360.f;
    return d;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // m = Ry * Rx * Rz; glm matrices are column-major, m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    float sx = -at(1, 2);
    sx = glm::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only y + z (or y - z) is defined; put it all into y.
        z = 0.f;
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = up;
    if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = std::abs(f.y) < 0.9f ? kUp : kForward;
    glm::vec3 r = glm::normalize(glm::cross(u, f));
    u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local x, y, z axes in world space
    return glm::quat_cast(m);
}

}  // namespace platform
