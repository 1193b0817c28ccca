// A procedural animation clip: curves of normalised time (0 at the start, 1 at the end) that drive the local
// position, rotation or scale of objects in an animator's tree. Clips are data: build one in code, share it
// between controllers and states, and do not change it once an animator plays it.
#pragma once

#include "platform/animation/AnimationPose.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace platform {

class AnimationClip {
public:
    using VectorCurve = std::function<glm::vec3(float t)>;
    using RotationCurve = std::function<glm::quat(float t)>;

    struct Channel {
        std::string path;  // relative to the animator's object, "a/b" descends; "" is the object itself
        AnimatedProperty property;
        VectorCurve vector;      // position and scale channels
        RotationCurve rotation;  // rotation channels
    };

    // length: seconds for one pass at speed 1 (at least a millisecond).
    explicit AnimationClip(float length = 1.f, bool loop = false);

    float Length() const { return length_; }
    bool Loop() const { return loop_; }

    // Builders; each returns the clip for chaining.
    AnimationClip& LocalPosition(std::string path, VectorCurve curve);
    AnimationClip& LocalRotation(std::string path, RotationCurve curve);
    AnimationClip& LocalScale(std::string path, VectorCurve curve);

    // The clip's own time for a state's normalised time: the fraction of the current loop for a looping
    // clip, clamped to [0, 1] (holding the last frame) for a one-shot clip.
    float ClipTime(float normalizedTime) const;
    // Adds every channel's value at clip time t to the pose with the given weight; channel i goes to the
    // pose slot slots[i] (one slot for each channel).
    void Sample(float t, float weight, const int* slots, AnimationPose& pose) const;

    const std::vector<Channel>& Channels() const { return channels_; }

private:
    float length_;
    bool loop_;
    std::vector<Channel> channels_;
};

}  // namespace platform
