// The six planes of a camera's view volume, taken from its view-projection matrix, for telling which boxes
// the camera can see. Conservative: a box near a corner may count as seen, a seen box never counts as not.
#pragma once

#include "platform/render/Bounds.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace platform {

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::mat4 m = glm::transpose(viewProjection);
        // Left, right, bottom, top, near, far: rows combined as w + x, w - x, ... (OpenGL clip space).
        planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (glm::vec4& p : planes_) {
            const float len = glm::length(glm::vec3(p));
            if (len > 0.f) p /= len;
        }
    }

    // False only when the box lies wholly outside one of the planes.
    bool Intersects(const Bounds& b) const {
        const glm::vec3 c = b.Center(), e = b.Extents();
        for (const glm::vec4& p : planes_) {
            const float reach = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
            if (glm::dot(glm::vec3(p), c) + p.w < -reach) return false;
        }
        return true;
    }

private:
    std::array<glm::vec4, 6> planes_{};
};

}  // namespace platform
