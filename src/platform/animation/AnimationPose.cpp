#include "platform/animation/AnimationPose.h"

namespace platform {

glm::vec3 AnimationPose::Entry::Vector() const {
    return weight > 0.f ? vectorSum / weight : vectorSum;
}

glm::quat AnimationPose::Entry::Rotation() const {
    float len = glm::length(rotationSum);
    return len > 0.f ? rotationSum / len : glm::quat(1.f, 0.f, 0.f, 0.f);
}

const AnimationPose::Entry* AnimationPose::Find(std::string_view path, AnimatedProperty property) const {
    for (const Entry& e : entries_) {
        if (e.property == property && e.path == path) return &e;
    }
    return nullptr;
}

AnimationPose::Entry& AnimationPose::At(std::string_view path, AnimatedProperty property) {
    for (Entry& e : entries_) {
        if (e.property == property && e.path == path) return e;
    }
    Entry& e = entries_.emplace_back();
    e.path = std::string(path);
    e.property = property;
    return e;
}

void AnimationPose::AddVector(std::string_view path, AnimatedProperty property, const glm::vec3& value,
                              float weight) {
    if (weight <= 0.f) return;
    Entry& e = At(path, property);
    e.vectorSum += value * weight;
    e.weight += weight;
}

void AnimationPose::AddRotation(std::string_view path, const glm::quat& value, float weight) {
    if (weight <= 0.f) return;
    Entry& e = At(path, AnimatedProperty::LocalRotation);
    // q and -q are the same rotation; summing opposite signs would cancel out, so align with what is there.
    glm::quat q = value;
    if (e.weight > 0.f && glm::dot(e.rotationSum, q) < 0.f) q = -q;
    e.rotationSum += q * weight;
    e.weight += weight;
}

void AnimationPose::AddPose(const AnimationPose& other, float weight) {
    for (const Entry& e : other.entries_) {
        if (e.property == AnimatedProperty::LocalRotation) {
            AddRotation(e.path, e.Rotation(), weight);
        } else {
            AddVector(e.path, e.property, e.Vector(), weight);
        }
    }
}

}  // namespace platform
