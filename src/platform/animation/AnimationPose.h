// The values that animation clips produce in one evaluation, one entry per animated value, with the weight
// each value received. An animated value (a property of one object of the animator's tree) is named by a
// slot number that its animator hands out, so adding to a pose compares no paths. Several clips add into
// one pose; reading a value gives their weighted blend. Entries keep the order their slots were first added in.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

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

    void Clear();
    bool Empty() const { return entries_.empty(); }

    // slot: a number from 0 that names one (object, property) pair for all poses of one animator.
    void AddVector(int slot, AnimatedProperty property, const glm::vec3& value, float weight);
    void AddRotation(int slot, const glm::quat& value, float weight);
    // Adds every blended value of another pose (with the same slots) with the given weight.
    void AddPose(const AnimationPose& other, float weight);

    const std::vector<Entry>& Entries() const { return entries_; }
    const Entry* Find(int slot) const;

private:
    Entry& At(int slot, AnimatedProperty property);

    std::vector<Entry> entries_;
    // For each slot, 1 + the index of its entry, or 0 while it has none; kept between evaluations.
    std::vector<int> where_;
};

}  // namespace platform
