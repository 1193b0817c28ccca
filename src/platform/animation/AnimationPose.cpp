#include "platform/animation/AnimationPose.h"

#include <cstddef>

namespace platform {

glm::vec3 AnimationPose::Entry::Vector() const {
    return weight > 0.f ? vectorSum / weight : vectorSum;
}

glm::quat AnimationPose::Entry::Rotation() const {
    float len = glm::length(rotationSum);
    return len > 0.f ? rotationSum / len : glm::quat(1.f, 0.f, 0.f, 0.f);
}

void AnimationPose::Clear() {
    for (std::size_t i = 0; i < count_; ++i) where_[static_cast<std::size_t>(entries_[i].slot)] = 0;
    count_ = 0;
}

const AnimationPose::Entry* AnimationPose::Find(int slot) const {
    const auto s = static_cast<std::size_t>(slot);
    if (slot < 0 || s >= where_.size() || where_[s] == 0) return nullptr;
    return &entries_[static_cast<std::size_t>(where_[s] - 1)];
}

void AnimationPose::Grow(int slot) {
    const auto s = static_cast<std::size_t>(slot);
    if (s >= where_.size()) where_.resize(s + 1, 0);
    if (count_ == entries_.size()) entries_.emplace_back();
}

void AnimationPose::AddPose(const AnimationPose& other, float weight) {
    for (std::size_t i = 0; i < other.count_; ++i) {
        const Entry& e = other.entries_[i];
        if (e.property == AnimatedProperty::LocalRotation) {
            AddRotation(e.slot, e.Rotation(), weight);
        } else {
            AddVector(e.slot, e.property, e.Vector(), weight);
        }
    }
}

}  // namespace platform
