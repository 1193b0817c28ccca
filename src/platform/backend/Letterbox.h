// Where a screen of a fixed aspect ratio goes inside a window of any shape: the largest such rectangle,
// centred, in whole pixels (bars above and below, or left and right, fill the rest).
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

struct Letterbox {
    // x, y, width, height inside a framebuffer of this size; aspect is width / height. Never below 1 x 1.
    static glm::ivec4 Fit(const glm::ivec2& framebuffer, float aspect) {
        const int fw = std::max(framebuffer.x, 1), fh = std::max(framebuffer.y, 1);
        if (!(aspect > 0.f)) return {0, 0, fw, fh};
        int w = fw, h = static_cast<int>(std::lround(static_cast<float>(fw) / aspect));
        if (h > fh) {
            h = fh;
            w = static_cast<int>(std::lround(static_cast<float>(fh) * aspect));
        }
        w = std::clamp(w, 1, fw);
        h = std::clamp(h, 1, fh);
        return {(fw - w) / 2, (fh - h) / 2, w, h};
    }
};

}  // namespace platform
