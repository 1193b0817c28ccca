// The values that animation clips produce in one evaluation, keyed by object path and property, with the
// weight each value received. Several clips add into one pose; reading a value gives their weighted blend.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The transform property a clip channel drives.
enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale };

class AnimationPose {
public:
    struct Entry {
        std::string path;  // relative to the animator's object; "" is the object itself
        AnimatedProperty property;
        glm::vec3 vectorSum{0.f};                   // weighted sum, for position and scale
        glm::quat rotationSum{0.f, 0.f, 0.f, 0.f};  // weighted sum, hemisphere-aligned to the first rotation
        float weight = 0.f;

        // The blended value: the weighted mean (rotations normalised).
        glm::vec3 Vector() const;
        glm::quat Rotation() const;
    };

    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }

    void AddVector(std::string_view path, AnimatedProperty property, const glm::vec3& value, float weight);
    void AddRotation(std::string_view path, const glm::quat& value, float weight);
    // Adds every blended value of another pose with the given weight.
    void AddPose(const AnimationPose& other, float weight);

    const std::vector<Entry>& Entries() const { return entries_; }
    const Entry* Find(std::string_view path, AnimatedProperty property) const;

private:
    Entry& At(std::string_view path, AnimatedProperty property);

    // Few channels per animator: a flat list beats a map.
    std::vector<Entry> entries_;
};

}  // namespace platform
