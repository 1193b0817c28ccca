// An axis-aligned rectangle by its corners: a UI element's rectangle in its own units, or its extent in
// screen pixels (origin bottom-left, y up).
#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace platform {

struct UiRect {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};

    static UiRect FromPositionSize(const glm::vec2& position, const glm::vec2& size) {
        return {position, position + size};
    }

    glm::vec2 Size() const { return max - min; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a point on the border of two touching rectangles hits both; the front one
    // wins in a raycast.
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    UiRect Intersect(const UiRect& o) const {
        UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
};

}  // namespace platform
