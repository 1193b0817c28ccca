/*
 * Turns the weighted sums of pose entries back into values, finds entries by slot and folds one
 * pose into another.
 */
#include "platform/animation/AnimationPose.h"

#include <cstddef>

namespace platform {

glm::vec3 AnimationPose::Entry::Vector() const {
    return weight > 0.f ? vectorSum / weight : vectorSum;
}

glm::quat AnimationPose::Entry::Rotation() const {
    float len = glm::length(rotationSum);
    // A zero sum has no direction to normalise; identity avoids a NaN.
    return len > 0.f ? rotationSum / len : glm::quat(1.f, 0.f, 0.f, 0.f);
}

const AnimationPose::Entry* AnimationPose::Find(int slot) const {
    for (std::size_t i = 0; i < count_; ++i) {
        if (entries_[i].slot == slot) return &entries_[i];
    }
    return nullptr;
}

void AnimationPose::AddPose(const AnimationPose& other, float weight) {
    for (std::size_t i = 0; i < other.count_; ++i) {
        // Averaging first drops the entry's own weight: a mean of 4 added at 0.25 contributes 1.
        const Entry& e = other.entries_[i];
        if (e.property == AnimatedProperty::LocalRotation) {
            AddRotation(e.slot, e.Rotation(), weight);
        } else {
            AddVector(e.slot, e.property, e.Vector(), weight);
        }
    }
}

}  // namespace platform
