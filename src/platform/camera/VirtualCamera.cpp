/*
 * Computes a rig's pose from its targets and keeps the rig in the RigRegistry while it is enabled.
 * Each UpdatePose starts from the transform the last one wrote, so damping carries over through
 * the transform and velocity_. Activation numbers come from one counter shared by all rigs.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/animation/SmoothDamp.h"
#include "platform/camera/RigRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"

#include <glm/geometric.hpp>

namespace platform {

namespace {
// Orders activations across all rigs; only comparisons matter.
std::uint64_t nextActivation = 1;
}  // namespace

void VirtualCamera::Stamp() {
    activation_ = nextActivation++;
}

void VirtualCamera::OnEnable() {
    Stamp();
    GetEngine().GetService<RigRegistry>().Add(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* registry = GetEngine().FindService<RigRegistry>()) registry->Remove(*this);
}

void VirtualCamera::SetPriority(int priority) {
    priority_ = priority;
    // Stamps even if the value is unchanged: of two rigs at 10 with stamps 1 and 2, setting 10
    // again on the first gives it 3.
    Stamp();
}

const CameraPose& VirtualCamera::UpdatePose(float deltaTime) {
    Transform& t = GetTransform();
    glm::vec3 position = t.Position();
    if (SceneObject* target = follow.Get()) {
        const glm::vec3 desired = target->GetTransform().Position() + followOffset;
        if (hasPrevious_ && followDamping > 0.f) {
            position = SmoothDamp(position, desired, velocity_, followDamping, deltaTime);
        } else {
            position = desired;
            velocity_ = glm::vec3(0.f);
        }
    } else {
        // Cleared so that a target set later is not chased with leftover speed.
        velocity_ = glm::vec3(0.f);
    }

    glm::quat rotation = t.Rotation();
    if (SceneObject* target = lookAt.Get()) {
        // Measured from the position just computed, so the aim fits where the rig ends up this
        // frame.
        const glm::vec3 dir = target->GetTransform().Position() - position;
        // Standing on the target leaves no direction to face: keep the current one.
        if (glm::dot(dir, dir) > 1e-10f) rotation = LookRotation(dir, kUp);
    }

    t.SetPositionAndRotation(position, rotation);
    pose_ = CameraPose{position, rotation, fieldOfView};
    hasPrevious_ = true;
    return pose_;
}

}  // namespace platform
