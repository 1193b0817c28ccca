// An axis-aligned box given by its smallest and largest corner, in whatever space its owner uses (mesh-local
// for meshes, world for renderers and colliders). Shared by the render data and the physics queries.
#pragma once

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

struct Bounds {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};

    static Bounds FromCenterSize(const glm::vec3& center, const glm::vec3& size) {
        glm::vec3 half = glm::abs(size) * 0.5f;
        return Bounds{center - half, center + half};
    }

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }

    // Closed box: points on the faces are inside.
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b) {
        min = glm::min(min, b.min);
        max = glm::max(max, b.max);
    }

    // True when the two boxes share a volume. Boxes that only touch, or overlap by less than the tolerance,
    // do not (so a volume whose face lies on a neighbour's face leaves that neighbour alone); along an axis
    // on which one box is flat, it overlaps when it lies within the other's range, tolerance included.
    bool Overlaps(const Bounds& o, float tolerance = 1e-4f) const;

    // The axis-aligned box around this box after the affine transform m (any rotation and scale): exact for
    // turns by multiples of 90 degrees, larger than the turned box otherwise.
    Bounds Transformed(const glm::mat4& m) const;

    bool operator==(const Bounds& o) const { return min == o.min && max == o.max; }
    bool operator!=(const Bounds& o) const { return !(*this == o); }
};

inline bool Bounds::Overlaps(const Bounds& o, float tolerance) const {
    for (int i = 0; i < 3; ++i) {
        float lo = min[i] > o.min[i] ? min[i] : o.min[i];
        float hi = max[i] < o.max[i] ? max[i] : o.max[i];
        bool flat = (max[i] - min[i]) <= tolerance || (o.max[i] - o.min[i]) <= tolerance;
        if (flat ? hi - lo < -tolerance : hi - lo <= tolerance) return false;
    }
    return true;
}

inline Bounds Bounds::Transformed(const glm::mat4& m) const {
    // Centre moves with the full transform; the half extents grow by the absolute linear part, which gives
    // the same box as transforming all eight corners.
    glm::vec3 c = glm::vec3(m * glm::vec4(Center(), 1.f));
    glm::vec3 e = Extents();
    glm::vec3 r{0.f};
    for (int col = 0; col < 3; ++col) r += glm::abs(glm::vec3(m[col])) * e[col];
    return Bounds{c - r, c + r};
}

}  // namespace platform
