/*
 * Maps a screen size to a canvas scale factor. FactorFor compares the mode, the settings and the
 * size with those stored beside the last answer and runs Compute only when one differs, so the
 * public fields can be changed without notifying anything.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float MinFactor = 1e-4f;
}

float CanvasScaler::FactorFor(const glm::vec2& pixelSize) const {
    if (memo_.valid && memo_.scaleMode == scaleMode && memo_.referenceResolution == referenceResolution &&
        memo_.matchWidthOrHeight == matchWidthOrHeight && memo_.scaleFactor == scaleFactor &&
        memo_.pixelSize == pixelSize) {
        return memo_.factor;
    }
    memo_ = Memo{true, scaleMode, referenceResolution, matchWidthOrHeight, scaleFactor, pixelSize, Compute(pixelSize)};
    return memo_.factor;
}

float CanvasScaler::Compute(const glm::vec2& pixelSize) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, MinFactor);
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || pixelSize.x <= 0.f ||
        pixelSize.y <= 0.f) {
        return 1.f;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // Reference 1080x1920 on 2160x1920 gives logs 1 and 0; match 0.5 blends them to 0.5, so the
    // factor is about 1.41.
    const float logWidth = std::log2(pixelSize.x / referenceResolution.x);
    const float logHeight = std::log2(pixelSize.y / referenceResolution.y);
    return std::max(std::exp2(logWidth + (logHeight - logWidth) * match), MinFactor);
}

}  // namespace platform
