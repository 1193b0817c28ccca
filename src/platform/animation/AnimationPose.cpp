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
    for (const Entry& e : entries_) where_[static_cast<std::size_t>(e.slot)] = 0;
    entries_.clear();
}

const AnimationPose::Entry* AnimationPose::Find(int slot) const {
    const auto s = static_cast<std::size_t>(slot);
    if (slot < 0 || s >= where_.size() || where_[s] == 0) return nullptr;
    return &entries_[static_cast<std::size_t>(where_[s] - 1)];
}

AnimationPose::Entry& AnimationPose::At(int slot, AnimatedProperty property) {
    const auto s = static_cast<std::size_t>(slot);
    if (s >= where_.size()) where_.resize(s + 1, 0);
    if (where_[s] != 0) return entries_[static_cast<std::size_t>(where_[s] - 1)];
    Entry& e = entries_.emplace_back();
    e.slot = slot;
    e.property = property;
    where_[s] = static_cast<int>(entries_.size());
    return e;
}

void AnimationPose::AddVector(int slot, AnimatedProperty property, const glm::vec3& value, float weight) {
    if (weight <= 0.f) return;
    Entry& e = At(slot, property);
    e.vectorSum += value * weight;
    e.weight += weight;
}

void AnimationPose::AddRotation(int slot, const glm::quat& value, float weight) {
    if (weight <= 0.f) return;
    Entry& e = At(slot, AnimatedProperty::LocalRotation);
    // q and -q are the same rotation; summing opposite signs would cancel out, so align with what is there.
    glm::quat q = value;
    if (e.weight > 0.f && glm::dot(e.rotationSum, q) < 0.f) q = -q;
    e.rotationSum += q * weight;
    e.weight += weight;
}

void AnimationPose::AddPose(const AnimationPose& other, float weight) {
    for (const Entry& e : other.entries_) {
        if (e.property == AnimatedProperty::LocalRotation) {
            AddRotation(e.slot, e.Rotation(), weight);
        } else {
            AddVector(e.slot, e.property, e.Vector(), weight);
        }
    }
}

}  // namespace platform
