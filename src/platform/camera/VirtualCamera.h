// A virtual camera rig: a candidate view for the main camera. It can follow an object at an offset and aim
// at another; without targets its own transform is the view. The camera brain picks the live rig by
// priority and calls UpdatePose each frame, which also moves the rig's transform onto the pose, so a rig
// whose target goes away stays where it last was.
#pragma once

#include "platform/camera/CameraPose.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace platform {

class SceneObject;

class VirtualCamera : public Component {
public:
    // The rig is placed at follow's world position plus followOffset (world axes).
    Handle<SceneObject> follow;
    glm::vec3 followOffset{0.f};
    // The rig turns to face lookAt's world position (up is world up).
    Handle<SceneObject> lookAt;
    // The lens: vertical field of view in degrees.
    float fieldOfView = 60.f;
    // Seconds the rig takes to catch up with a moving follow target, critically damped; 0 sticks to it.
    float followDamping = 0.f;

    // Among enabled rigs the highest priority is live; on a tie, the one enabled or given its priority last.
    int Priority() const { return priority_; }
    void SetPriority(int priority);
    std::uint64_t ActivationOrder() const { return activation_; }

    // Computes this frame's pose and moves the rig onto it.
    const CameraPose& UpdatePose(float deltaTime);
    // The pose of the last UpdatePose.
    const CameraPose& Pose() const { return pose_; }
    // The next UpdatePose jumps to the follow target instead of catching up (when the rig goes live).
    void ResetDamping() { hasPrevious_ = false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Stamp();

    int priority_ = 10;
    std::uint64_t activation_ = 0;
    CameraPose pose_;
    glm::vec3 velocity_{0.f};
    bool hasPrevious_ = false;
};

}  // namespace platform
