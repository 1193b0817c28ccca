// The values that animation clips produce in one evaluation, one entry per animated value, with the weight
// each value received. An animated value (a property of one object of the animator's tree) is named by a
// slot number that its animator hands out, so adding to a pose compares no paths. Several clips add into
// one pose; reading a value gives their weighted blend. Entries keep the order their slots were first added in.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace platform {

// The transform property a clip channel drives.
enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale };

class AnimationPose {
public:
    struct Entry {
        int slot = 0;
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        glm::vec3 vectorSum{0.f};                   // weighted sum, for position and scale
        glm::quat rotationSum{0.f, 0.f, 0.f, 0.f};  // weighted sum, hemisphere-aligned to the first rotation
        float weight = 0.f;

        // The blended value: the weighted mean (rotations normalised).
        glm::vec3 Vector() const;
        glm::quat Rotation() const;
    };

    void Clear() { count_ = 0; }
    bool Empty() const { return count_ == 0; }

    // slot: a number from 0 that names one (object, property) pair for all poses of one animator.
    void AddVector(int slot, AnimatedProperty property, const glm::vec3& value, float weight);
    void AddRotation(int slot, const glm::quat& value, float weight);
    // Adds every blended value of another pose (with the same slots) with the given weight.
    void AddPose(const AnimationPose& other, float weight);

    // The entries, in the order their slots were first added.
    std::size_t Size() const { return count_; }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    const Entry* Find(int slot) const;

private:
    Entry& At(int slot, AnimatedProperty property);
    Entry& Add(int slot, AnimatedProperty property);

    // The first count_ entries are in use; the others are kept from earlier evaluations, to be written over.
    // An animator drives a handful of values, so finding a slot scans them: no index to keep, no other
    // memory to touch.
    std::vector<Entry> entries_;
    std::size_t count_ = 0;
};

// Inline: clips add every animated value of every animator in each evaluated frame.
inline AnimationPose::Entry& AnimationPose::At(int slot, AnimatedProperty property) {
    for (std::size_t i = 0; i < count_; ++i) {
        if (entries_[i].slot == slot) return entries_[i];
    }
    return Add(slot, property);
}

inline AnimationPose::Entry& AnimationPose::Add(int slot, AnimatedProperty property) {
    if (count_ == entries_.size()) entries_.emplace_back();
    Entry& e = entries_[count_++];
    e = Entry{slot, property};
    return e;
}

inline void AnimationPose::AddVector(int slot, AnimatedProperty property, const glm::vec3& value, float weight) {
    if (weight <= 0.f) return;
    Entry& e = At(slot, property);
    e.vectorSum += value * weight;
    e.weight += weight;
}

inline void AnimationPose::AddRotation(int slot, const glm::quat& value, float weight) {
    if (weight <= 0.f) return;
    Entry& e = At(slot, AnimatedProperty::LocalRotation);
    // q and -q are the same rotation; summing opposite signs would cancel out, so align with what is there.
    glm::quat q = value;
    if (e.weight > 0.f && glm::dot(e.rotationSum, q) < 0.f) q = -q;
    e.rotationSum += q * weight;
    e.weight += weight;
}

}  // namespace platform
