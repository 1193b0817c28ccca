// A trail drawn behind a moving object: the points it passed in the last `time` seconds of game time, for the
// renderer to draw a strip through. Registered with the RenderWorld while enabled on an active object.
#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <deque>
#include <limits>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

// While emitting it records its object's world position once per frame, after the frame's movement. The strip
// runs from startWidth and startColor at the newest point to endWidth and endColor at the oldest.
class TrailRenderer final : public Component {
public:
    struct Point {
        glm::vec3 position;
        double time;  // game time when recorded
    };

    bool emitting = true;
    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0.f;
    glm::vec4 startColor{1.f};
    glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};
    // A new point is recorded only this far from the newest one.
    float minVertexDistance = 0.05f;

    // Oldest first.
    const std::deque<Point>& Points() const { return points_; }
    // Forgets every point (for an object that jumps to a new place without drawing a streak there).
    void Clear() { points_.clear(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    friend class RenderWorld;
    std::deque<Point> points_;
    std::uint32_t renderSlot_ = std::numeric_limits<std::uint32_t>::max();
};

}  // namespace platform
