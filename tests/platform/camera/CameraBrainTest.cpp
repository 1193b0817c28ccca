#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/math/Rotation.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

struct BrainFixture : ::testing::Test {
    Engine engine{std::make_unique<ManualClock>()};
    SceneObject& cameraObject = engine.CreateObject("main");
    Camera& camera = cameraObject.AddComponent<Camera>();
    CameraBrain& brain = cameraObject.AddComponent<CameraBrain>();

    VirtualCamera& Rig(const char* name, glm::vec3 position, float fov, float yaw = 0.f, int priority = 10) {
        SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles({0, yaw, 0});
        auto& rig = o.AddComponent<VirtualCamera>();
        rig.fieldOfView = fov;
        rig.SetPriority(priority);
        return rig;
    }
    glm::vec3 CameraPosition() const { return cameraObject.GetTransform().Position(); }
};

}  // namespace

TEST_F(BrainFixture, CameraBrain_CutsWhenNoBlendApplies) {
    brain.defaultBlend = 1.f;
    Rig("A", {0, 5, 0}, 40.f);
    engine.Step(0.1);
    EXPECT_FALSE(brain.IsBlending()) << "the first rig is a cut: there is no view to blend from";
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0, 5, 0)), 0.f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 40.f);

    brain.defaultBlend = 0.f;
    VirtualCamera& b = Rig("B", {10, 5, 0}, 70.f, 90.f, 20);
    engine.Step(0.1);
    EXPECT_EQ(brain.ActiveRig().Get(), &b);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(10, 5, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(cameraObject.GetTransform().Forward(), kRight), 0.f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 70.f);
}

TEST_F(BrainFixture, CameraBrain_BlendIsEasedAndAtItsMidpointAfterHalfTheTime) {
    brain.defaultBlend = 1.f;
    Rig("A", {0, 5, 0}, 40.f);
    engine.Step(0.05);
    VirtualCamera& b = Rig("B", {10, 5, 0}, 60.f, 90.f, 20);
    engine.Step(0.05);
    EXPECT_TRUE(brain.IsBlending());
    EXPECT_EQ(brain.ActiveRig().Get(), &b);
    EXPECT_NEAR(CameraPosition().x, 0.f, 1e-5f) << "the blend's first frame is still the old view";

    engine.StepFrames(5, 0.05);  // a quarter
    EXPECT_NEAR(CameraPosition().x, 10.f * 0.15625f, 1e-3f) << "eased in: slower than linear at the start";

    engine.StepFrames(5, 0.05);  // half
    EXPECT_NEAR(CameraPosition().x, 5.f, 1e-3f);
    EXPECT_NEAR(camera.fieldOfView, 50.f, 1e-3f);
    const float yaw = glm::degrees(
        std::atan2(cameraObject.GetTransform().Forward().x, cameraObject.GetTransform().Forward().z));
    EXPECT_NEAR(yaw, 45.f, 0.01f);

    engine.StepFrames(12, 0.05);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_NEAR(CameraPosition().x, 10.f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60.f);
}

TEST_F(BrainFixture, CameraBrain_BlendTimeComesFromTheMostSpecificOverride) {
    VirtualCamera& a = Rig("A", {}, 60.f);
    VirtualCamera& b = Rig("B", {}, 60.f);
    VirtualCamera& c = Rig("C", {}, 60.f);
    brain.defaultBlend = 1.f;
    brain.SetBlend("A", "B", 0.2f);
    brain.SetBlend("*", "B", 0.5f);
    brain.SetBlend("A", "*", 0.7f);
    struct Case {
        const VirtualCamera* from;
        const VirtualCamera* to;
        float seconds;
    };
    for (const Case& k : {Case{&a, &b, 0.2f}, Case{&c, &b, 0.5f}, Case{nullptr, &b, 0.5f}, Case{&a, &c, 0.7f},
                          Case{&c, &a, 1.f}, Case{&b, &a, 1.f}}) {
        EXPECT_FLOAT_EQ(brain.BlendTime(k.from, *k.to), k.seconds)
            << (k.from ? k.from->GetSceneObject().Name() : "none") << " -> " << k.to->GetSceneObject().Name();
    }

    // The brain uses it: A -> B is over after 0.2 s.
    a.SetPriority(30);
    engine.Step(0.05);
    b.SetPriority(40);
    engine.Step(0.05);
    engine.StepFrames(3, 0.05);
    EXPECT_TRUE(brain.IsBlending());
    engine.StepFrames(2, 0.05);
    EXPECT_FALSE(brain.IsBlending());
}

TEST_F(BrainFixture, CameraBrain_InterruptedBlendContinuesWithoutAJump) {
    brain.defaultBlend = 1.f;
    Rig("A", {0, 5, 0}, 40.f);
    engine.Step(0.05);
    Rig("B", {10, 5, 0}, 60.f, 0.f, 20);
    engine.StepFrames(11, 0.05);  // half way to B
    ASSERT_NEAR(CameraPosition().x, 5.f, 1e-3f);

    Rig("C", {0, 5, 10}, 40.f, 0.f, 30);
    glm::vec3 previous = CameraPosition();
    float previousFov = camera.fieldOfView;
    float largestStep = 0.f;
    for (int frame = 0; frame < 30; ++frame) {
        engine.Step(0.05);
        largestStep = std::max(largestStep, glm::distance(CameraPosition(), previous));
        EXPECT_LE(std::abs(camera.fieldOfView - previousFov), 2.f) << "frame " << frame;
        if (frame == 0) {
            EXPECT_NEAR(glm::distance(CameraPosition(), previous), 0.f, 1e-5f)
                << "starts from the shown pose";
        }
        previous = CameraPosition();
        previousFov = camera.fieldOfView;
    }
    // The new blend covers about 11 units in 1 s; an eased blend moves at most 1.5x its mean speed.
    EXPECT_LT(largestStep, 1.5f * 11.2f * 0.05f);
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0, 5, 10)), 0.f, 1e-4f);
}

TEST_F(BrainFixture, CameraBrain_SurvivesDestroyedTargetsAndRigs) {
    brain.defaultBlend = 0.5f;
    SceneObject& truck = engine.CreateObject("truck");
    truck.GetTransform().SetPosition({8, 0, 8});
    VirtualCamera& follow = Rig("Follow", {}, 50.f, 0.f, 20);
    follow.follow = truck.GetHandle();
    follow.lookAt = truck.GetHandle();
    follow.followOffset = {0, 6, -6};
    engine.Step(0.05);
    const glm::vec3 held = CameraPosition();
    EXPECT_NEAR(glm::distance(held, glm::vec3(8, 6, 2)), 0.f, 1e-5f);

    engine.Destroy(truck);
    engine.StepFrames(3, 0.05);
    EXPECT_NEAR(glm::distance(CameraPosition(), held), 0.f, 1e-5f) << "the view stays where the target was";

    // The live rig itself goes away mid-blend: the brain falls back to the remaining rig.
    VirtualCamera& other = Rig("Other", {0, 5, 0}, 60.f, 0.f, 30);
    engine.StepFrames(4, 0.05);
    ASSERT_TRUE(brain.IsBlending());
    engine.Destroy(other.GetSceneObject());
    engine.StepFrames(20, 0.05);
    EXPECT_EQ(brain.ActiveRig().Get(), &follow);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_NEAR(glm::distance(CameraPosition(), held), 0.f, 1e-4f);
}
