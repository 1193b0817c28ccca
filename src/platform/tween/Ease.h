// Easing curves after Penner's equations: each maps a tween's linear progress in [0, 1] to the eased
// progress. Every curve gives exactly 0 at 0 and exactly 1 at 1; the Back and Elastic curves leave [0, 1]
// in between on purpose.
#pragma once

namespace platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The easing of a tween that sets none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress t outside [0, 1] is clamped first.
float ApplyEase(Ease ease, float t);

}  // namespace platform
