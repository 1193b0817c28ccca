// Scales a screen-space canvas so that layouts authored for a reference resolution fit other screens.
// With ScaleWithScreenSize the scale factor blends the width ratio and the height ratio geometrically:
//   factor = (screenWidth / referenceWidth)^(1 - match) * (screenHeight / referenceHeight)^match
// so match 0 keeps the canvas as wide as the reference, match 1 as tall, and values between weigh the two
// ratios in log space (a screen twice as wide and half as tall gives 1 at match 0.5, as it should).
#pragma once

#include "platform/core/Component.h"

#include <glm/vec2.hpp>

namespace platform {

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    // Portrait phone layout the game is authored for.
    glm::vec2 referenceResolution{1080.f, 1920.f};
    // 0: match the width, 1: match the height.
    float matchWidthOrHeight = 0.f;
    // The factor of ConstantPixelSize.
    float scaleFactor = 1.f;

    // Screen pixels per canvas unit on a screen (or viewport) of this size; never zero or negative.
    float FactorFor(const glm::vec2& pixelSize) const;

private:
    float Compute(const glm::vec2& pixelSize) const;

    // The last answer and what it was computed from: layouts ask for the same factor many times a frame.
    struct Memo {
        bool valid = false;
        ScaleMode scaleMode{};
        glm::vec2 referenceResolution{0.f};
        float matchWidthOrHeight = 0.f;
        float scaleFactor = 0.f;
        glm::vec2 pixelSize{0.f};
        float factor = 1.f;
    };
    mutable Memo memo_;
};

}  // namespace platform
