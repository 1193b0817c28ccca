/*
 * Fires animator triggers and follows their effect down the chain: the new state makes the
 * selector choose the rig mapped to it, the brain takes that rig as active, and the camera object
 * ends up at its pose. The choice shows in the enabled flags, where the chosen rig is on and the
 * other mapped rigs are off. Both tests build their own rigs and mappings on a shared fixture,
 * then step a manual clock, so blends advance by exact amounts.
 */
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/RigStateSelector.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Three views switched by triggers named after their states, from any state.
std::shared_ptr<AnimatorController> ViewController() {
    auto c = std::make_shared<AnimatorController>("views");
    for (const char* view : {"InGame", "ShowExpansion", "Aerial"}) {
        c->AddTrigger(view);
        c->AddState(view);
        c->AddAnyStateTransition(view).Trigger(view);
    }
    return c;
}

struct SelectorFixture : ::testing::Test {
    // The engine comes first because members are initialised in declaration order and the
    // references below are all made through it.
    Engine engine{std::make_unique<ManualClock>()};
    SceneObject& cameraObject = engine.CreateObject("main");
    Camera& camera = cameraObject.AddComponent<Camera>();
    CameraBrain& brain = cameraObject.AddComponent<CameraBrain>();
    SceneObject& controllerObject = engine.CreateObject("cameras");
    Animator& animator = controllerObject.AddComponent<Animator>(ViewController());
    RigStateSelector& selector = controllerObject.AddComponent<RigStateSelector>();

    VirtualCamera& Rig(const char* name, glm::vec3 position) {
        SceneObject& o = engine.CreateObject(name, &controllerObject);
        o.GetTransform().SetPosition(position);
        return o.AddComponent<VirtualCamera>();
    }
    glm::vec3 CameraPosition() const { return cameraObject.GetTransform().Position(); }
};

}  // namespace

TEST_F(SelectorFixture, RigStateSelector_TriggersSwitchTheLiveRig) {
    brain.defaultBlend = 0.5f;
    VirtualCamera& inGame = Rig("InGameRig", {0, 10, -5});
    VirtualCamera& follow = Rig("FollowRig", {});
    VirtualCamera& aerial = Rig("AerialRig", {0, 60, 0});
    // Equal priorities: only the selection decides.
    selector.Map("InGame", Handle<VirtualCamera>(inGame));
    selector.Map("ShowExpansion", Handle<VirtualCamera>(follow));
    selector.Map("Aerial", Handle<VirtualCamera>(aerial));

    engine.Step(0.05);
    EXPECT_EQ(brain.ActiveRig().Get(), &inGame);
    // The first rig is taken without a blend: the camera is already there after 0.05 s, although
    // the default blend lasts 0.5 s.
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0, 10, -5)), 0.f, 1e-5f);

    animator.SetTrigger("Aerial");
    engine.Step(0.05);
    EXPECT_EQ(animator.CurrentStateName(), "Aerial");
    EXPECT_EQ(selector.SelectedRig().Get(), &aerial);
    EXPECT_EQ(brain.ActiveRig().Get(), &aerial);
    EXPECT_TRUE(brain.IsBlending());
    EXPECT_FALSE(inGame.Enabled());
    // Twelve steps of 0.05 s make 0.6 s, which outlasts the 0.5 s blend, so the camera must have
    // arrived.
    engine.StepFrames(12, 0.05);
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0, 60, 0)), 0.f, 1e-4f);

    SceneObject& truck = engine.CreateObject("truck");
    truck.GetTransform().SetPosition({20, 0, 20});
    // The rig gets its target while it is not selected. Once live, its place is the truck's
    // position plus the offset: (20, 0, 20) + (0, 8, -8) = (20, 8, 12).
    follow.follow = truck.GetHandle();
    follow.followOffset = {0, 8, -8};
    animator.SetTrigger("ShowExpansion");
    engine.StepFrames(13, 0.05);
    EXPECT_EQ(brain.ActiveRig().Get(), &follow);
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(20, 8, 12)), 0.f, 1e-4f);

    animator.SetTrigger("InGame");
    engine.StepFrames(13, 0.05);
    EXPECT_EQ(brain.ActiveRig().Get(), &inGame);
    EXPECT_TRUE(inGame.Enabled());
    EXPECT_FALSE(follow.Enabled());
    EXPECT_FALSE(aerial.Enabled());
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0, 10, -5)), 0.f, 1e-4f);
}

TEST_F(SelectorFixture, RigStateSelector_UnmappedStateKeepsTheRigAndDestroyedRigIsHarmless) {
    // Without blend time a switch completes in a single step, so one step after each trigger is
    // enough.
    brain.defaultBlend = 0.f;
    VirtualCamera& inGame = Rig("InGameRig", {0, 10, -5});
    VirtualCamera& aerial = Rig("AerialRig", {0, 60, 0});
    selector.Map("InGame", Handle<VirtualCamera>(inGame));
    selector.Map("Aerial", Handle<VirtualCamera>(aerial));
    engine.Step(0.05);

    animator.SetTrigger("ShowExpansion");  // no rig for this state
    engine.Step(0.05);
    EXPECT_EQ(animator.CurrentStateName(), "ShowExpansion");
    EXPECT_EQ(brain.ActiveRig().Get(), &inGame);

    engine.Destroy(aerial.GetSceneObject());
    // Destruction waits for the end of the frame, so this step must pass before the mapped handle
    // is dead. The mapping for Aerial itself is not removed.
    engine.Step(0.05);
    animator.SetTrigger("Aerial");
    engine.Step(0.05);
    EXPECT_EQ(animator.CurrentStateName(), "Aerial");
    EXPECT_FALSE(selector.SelectedRig().IsAlive());
    EXPECT_FALSE(inGame.Enabled()) << "the other mapped rigs still give way";
    EXPECT_FALSE(brain.ActiveRig().IsAlive());
    // With one rig destroyed and the other disabled, nothing drives the camera, and it stays at
    // the last pose it was given.
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0, 10, -5)), 0.f, 1e-5f) << "the view holds";
}
