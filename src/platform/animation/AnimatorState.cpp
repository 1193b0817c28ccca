/*
 * Inserts blend clips in threshold order, whatever order they are added in.
 */
#include "platform/animation/AnimatorState.h"

#include <algorithm>

namespace platform {

AnimatorState& AnimatorState::AddBlendClip(float threshold, std::shared_ptr<const AnimationClip> c) {
    // Equal thresholds keep their order of adding: a second 1 in 0, 1, 2 lands before the 2.
    auto at = std::upper_bound(blendClips.begin(), blendClips.end(), threshold,
                               [](float t, const BlendClip& b) { return t < b.threshold; });
    blendClips.insert(at, BlendClip{threshold, std::move(c)});
    return *this;
}

}  // namespace platform
