/*
 * Calls UpdatePose directly, with no camera or brain involved, and checks the pose a rig computes
 * from its own transform, its follow and look-at targets and its damping. The result is also
 * written back to the rig's transform, which is why a rig that loses its targets can stay where it
 * was.
 */
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/math/Rotation.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct RigFixture : ::testing::Test {
    Engine engine{std::make_unique<ManualClock>()};
    SceneObject& target = engine.CreateObject("target");
    SceneObject& rigObject = engine.CreateObject("rig");
    VirtualCamera& rig = rigObject.AddComponent<VirtualCamera>();
};

}  // namespace

TEST_F(RigFixture, VirtualCamera_PoseFollowsAtOffsetAndAimsAtTarget) {
    rigObject.GetTransform().SetPosition({1, 2, 3});
    rigObject.GetTransform().SetEulerAngles({30, 0, 0});
    rig.fieldOfView = 35.f;
    // Without targets the rig's own transform is the view.
    CameraPose still = rig.UpdatePose(0.1f);
    EXPECT_NEAR(glm::distance(still.position, glm::vec3(1, 2, 3)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(still.rotation * kForward, rigObject.GetTransform().Forward()), 0.f, 1e-5f);
    EXPECT_FLOAT_EQ(still.fieldOfView, 35.f);

    target.GetTransform().SetPosition({3, 0, 4});
    rig.follow = target.GetHandle();
    rig.lookAt = target.GetHandle();
    rig.followOffset = {0, 10, -5};
    CameraPose pose = rig.UpdatePose(0.1f);
    // Target plus offset: (3, 0, 4) + (0, 10, -5) = (3, 10, -1). From there to the target is (0,
    // -10, 5), the aim expected below.
    EXPECT_NEAR(glm::distance(pose.position, glm::vec3(3, 10, -1)), 0.f, 1e-5f);
    glm::vec3 towards = glm::normalize(glm::vec3(0, -10, 5));
    EXPECT_NEAR(glm::distance(pose.rotation * kForward, towards), 0.f, 1e-5f);
    // A right vector perpendicular to world up means the horizon stays level.
    EXPECT_NEAR(glm::dot(pose.rotation * kRight, kUp), 0.f, 1e-5f) << "no roll";
    EXPECT_NEAR(glm::distance(rigObject.GetTransform().Position(), pose.position), 0.f, 1e-5f)
        << "the rig itself moves onto its pose";
}

TEST_F(RigFixture, VirtualCamera_FollowDampingTrailsThenCatchesUp) {
    rig.follow = target.GetHandle();
    rig.followDamping = 0.3f;
    // This first update settles the rig on the target at the origin, so the jump below is measured
    // from a known start.
    rig.UpdatePose(1.f / 60.f);
    EXPECT_NEAR(rig.Pose().position.x, 0.f, 1e-6f);

    target.GetTransform().SetPosition({10, 0, 0});
    float x = rig.UpdatePose(1.f / 60.f).position.x;
    EXPECT_GT(x, 0.f);
    EXPECT_LT(x, 2.f) << "a damped rig does not jump with its target";
    // 180 updates are 3 s, ten times the damping value, enough to close the gap to within 0.01.
    // The upper bound afterwards also rules out overshoot.
    for (int i = 0; i < 180; ++i) x = rig.UpdatePose(1.f / 60.f).position.x;
    EXPECT_NEAR(x, 10.f, 0.01f);
    EXPECT_LE(x, 10.f);

    // When it goes live again it starts on its target instead of sweeping over.
    target.GetTransform().SetPosition({-20, 0, 0});
    // The reset holds for the next update, which lands exactly on the target although damping is
    // still 0.3.
    rig.ResetDamping();
    EXPECT_FLOAT_EQ(rig.UpdatePose(1.f / 60.f).position.x, -20.f);
}

TEST_F(RigFixture, VirtualCamera_DestroyedTargetsLeaveTheRigWhereItWas) {
    target.GetTransform().SetPosition({4, 0, 4});
    rig.follow = target.GetHandle();
    rig.lookAt = target.GetHandle();
    rig.followOffset = {0, 5, 0};
    CameraPose before = rig.UpdatePose(0.1f);

    engine.Destroy(target);
    // The handle stays alive until the frame ends, so a step is needed before the rig sees its
    // targets as gone.
    engine.Step(0.1);
    ASSERT_FALSE(rig.follow.IsAlive());
    CameraPose after = rig.UpdatePose(0.1f);
    EXPECT_NEAR(glm::distance(after.position, before.position), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(after.rotation * kForward, before.rotation * kForward), 0.f, 1e-5f);
}
