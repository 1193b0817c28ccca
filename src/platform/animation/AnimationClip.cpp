/*
 * Holds a list of curves, each tied to a path and a property, and blends their values at a given
 * time into a pose. The adding methods return the clip so that calls can be chained.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {

// A zero or negative length becomes 0.001, so the length is always positive.
AnimationClip::AnimationClip(float length, bool loop) : length_(std::max(length, 0.001f)), loop_(loop) {}

AnimationClip& AnimationClip::LocalPosition(std::string path, VectorCurve curve) {
    channels_.push_back(Channel{std::move(path), AnimatedProperty::LocalPosition, std::move(curve), {}});
    return *this;
}

AnimationClip& AnimationClip::LocalRotation(std::string path, RotationCurve curve) {
    channels_.push_back(Channel{std::move(path), AnimatedProperty::LocalRotation, {}, std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::LocalScale(std::string path, VectorCurve curve) {
    channels_.push_back(Channel{std::move(path), AnimatedProperty::LocalScale, std::move(curve), {}});
    return *this;
}

// A looping clip keeps the fraction, so 2.25 gives 0.25 and -0.25 gives 0.75; others stop at 0 or
// 1.
float AnimationClip::ClipTime(float normalizedTime) const {
    if (!loop_) return std::clamp(normalizedTime, 0.f, 1.f);
    float t = normalizedTime - std::floor(normalizedTime);
    return t < 0.f ? 0.f : t;
}

// The slots run parallel to the channels, one entry for each in the order added. Channels with an
// empty curve contribute nothing.
void AnimationClip::Sample(float t, float weight, const int* slots, AnimationPose& pose) const {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.property == AnimatedProperty::LocalRotation) {
            if (c.rotation) pose.AddRotation(slots[i], c.rotation(t), weight);
        } else if (c.vector) {
            pose.AddVector(slots[i], c.property, c.vector(t), weight);
        }
    }
}

}  // namespace platform
