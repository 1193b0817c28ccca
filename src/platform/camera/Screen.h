// The size of the drawable surface in pixels, set by the backend. Screen coordinates have their origin at
// the bottom-left corner with y going up; the backends convert from their window systems.
#pragma once

#include "platform/core/Engine.h"

#include <glm/vec2.hpp>

namespace platform {

class Screen final : public Service {
public:
    explicit Screen(Engine&) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    glm::vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    float Aspect() const { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.f; }
    // Pixels per logical point (2 on a high-density phone screen).
    float PixelRatio() const { return pixelRatio_; }

    void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    void SetPixelRatio(float r) { pixelRatio_ = r > 0.f ? r : 1.f; }

private:
    int width_ = 1080;
    int height_ = 1920;
    float pixelRatio_ = 1.f;
};

}  // namespace platform
