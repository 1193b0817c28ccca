/*
 * Checks how a camera controller pans, zooms and switches views, on a small rig with no finger
 * input. The rig fills in the controller's public fields by hand and takes one engine step, which
 * sets the frame time that pans and zooms are scaled by. Pans are read from the target object's
 * position, zooms from the in-game virtual camera and views from the animator's state. Pans and
 * zooms act within the call, while a view change or a copied field of view needs an engine step
 * before it can be read.
 */
#include "input/CameraController.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Agrimo::CameraController;
using platform::Engine;
using platform::ManualClock;

namespace {

struct CameraRig {
    Engine engine{std::make_unique<ManualClock>()};
    CameraController* controller = nullptr;
    platform::VirtualCamera* inGame = nullptr;
    platform::VirtualCamera* follow = nullptr;
    platform::Camera* main = nullptr;
    platform::Camera* ui = nullptr;
    platform::Camera* item = nullptr;
    platform::Animator* animator = nullptr;
    platform::SceneObject* target = nullptr;

    CameraRig() {
        auto controllerAsset = std::make_shared<platform::AnimatorController>("camera");
        controllerAsset->AddTrigger("InGame").AddTrigger("ShowExpansion").AddTrigger("Aerial");
        controllerAsset->AddState("InGame");
        controllerAsset->AddState("ShowExpansion");
        controllerAsset->AddState("Aerial");
        // Each trigger shares its name with a state and leads there from any state, so the views
        // can be switched in any order.
        for (const char* s : {"InGame", "ShowExpansion", "Aerial"}) controllerAsset->AddAnyStateTransition(s).Trigger(s);

        auto& cams = engine.CreateObject("Cameras");
        animator = &cams.AddComponent<platform::Animator>(controllerAsset);
        main = &engine.CreateObject("Main", &cams).AddComponent<platform::Camera>();
        main->isMain = true;
        ui = &engine.CreateObject("UI", &cams).AddComponent<platform::Camera>();
        item = &engine.CreateObject("Item", &cams).AddComponent<platform::Camera>();
        inGame = &engine.CreateObject("InGameRig", &cams).AddComponent<platform::VirtualCamera>();
        follow = &engine.CreateObject("FollowRig", &cams).AddComponent<platform::VirtualCamera>();
        target = &engine.CreateObject("Target");

        auto& o = engine.CreateObject("CameraController");
        controller = &o.AddComponent<CameraController>();
        controller->cameraModeAnimator = animator;
        controller->inGameCamera = inGame;
        controller->expansionCamera = follow;
        controller->mainCamera = main;
        controller->uiCamera = ui;
        controller->itemCamera = item;
        controller->cameraTarget = target->GetHandle();
        controller->movSpeed = 0.1f;
        controller->zoomSpeed = 10.f;
        controller->zoomMin = 30.f;
        controller->zoomMax = 60.f;
        // The first number bounds x and the second bounds z. They differ, so swapped axes would
        // show: x has to stop at 2 and z at 3.
        controller->cameraMinBounds = {-2.f, -3.f};
        controller->cameraMaxBounds = {2.f, 3.f};
        engine.Step(0.1);  // frame time 0.1 s: a pan moves by delta * 0.01, a zoom step is 1 degree
    }
};

}  // namespace

TEST(CameraController_Move, StopsAtTheBoundOnOneAxisWhileTheOtherMoves) {
    CameraRig rig;
    rig.target->GetTransform().SetPosition({1.9f, 0.f, 0.f});
    rig.controller->Move({100.f, 0.f, 50.f});  // x would reach 2.9, z reaches 0.5
    EXPECT_FLOAT_EQ(rig.target->GetTransform().Position().x, 2.f);
    EXPECT_NEAR(rig.target->GetTransform().Position().z, 0.5f, 1e-5f);
    // -1000 * 0.01 moves z by -10, from 0.5 to -9.5, which is held at -3. With no x in the delta,
    // the target keeps resting on its x bound.
    rig.controller->Move({0.f, 0.f, -1000.f});
    EXPECT_FLOAT_EQ(rig.target->GetTransform().Position().z, -3.f);
    EXPECT_FLOAT_EQ(rig.target->GetTransform().Position().x, 2.f);
}

TEST(CameraController_Move, PutsTheTargetAtHeightZero) {
    CameraRig rig;
    // The delta has no height in it, so the drop from 7 to 0 shows that Move sets the height
    // instead of adding to it.
    rig.target->GetTransform().SetPosition({0.f, 7.f, 0.f});
    rig.controller->Move({10.f, 0.f, 0.f});
    EXPECT_FLOAT_EQ(rig.target->GetTransform().Position().y, 0.f);
    EXPECT_NEAR(rig.target->GetTransform().Position().x, 0.1f, 1e-5f);
}

TEST(CameraController_Move, DisallowedPanDoesNothing) {
    CameraRig rig;
    // The height of 7 makes the check stricter: a disallowed pan must not even bring the target
    // down to zero.
    rig.target->GetTransform().SetPosition({0.5f, 7.f, 0.5f});
    rig.controller->SetCanMove(false);
    rig.controller->Move({100.f, 0.f, 100.f});
    EXPECT_EQ(rig.target->GetTransform().Position(), glm::vec3(0.5f, 7.f, 0.5f));
}

TEST(CameraController_Zoom, StepsWithinTheLimits) {
    CameraRig rig;
    struct Case {
        float start;
        bool zoomOut;
        float expected;
    };
    const Case cases[] = {
        {45.f, true, 46.f},   // a wider view shows more: zoom out grows the field of view
        {45.f, false, 44.f},
        {60.f, true, 60.f},   // at the maximum
        {30.f, false, 30.f},  // at the minimum
        {90.f, false, 60.f},  // SetZoom outside the limits: the next step brings it back inside
        {10.f, true, 30.f},
    };
    for (const Case& c : cases) {
        // SetZoom writes the value as given, even outside the limits; the clamp belongs to Zoom.
        // From 90 a step in gives 89, held at 60, and from 10 a step out gives 11, held at 30.
        rig.controller->SetZoom(c.start);
        EXPECT_FLOAT_EQ(rig.inGame->fieldOfView, c.start);
        rig.controller->Zoom(c.zoomOut);
        EXPECT_FLOAT_EQ(rig.inGame->fieldOfView, c.expected) << "from " << c.start << " out=" << c.zoomOut;
    }
}

TEST(CameraController_Zoom, DisallowedZoomDoesNothingAndInvertedLimitsThrow) {
    CameraRig rig;
    rig.controller->SetZoom(45.f);
    rig.controller->SetCanZoom(false);
    rig.controller->Zoom(true);
    EXPECT_FLOAT_EQ(rig.inGame->fieldOfView, 45.f);

    // Zooming is allowed again first, so that the next call gets as far as the limits.
    rig.controller->SetCanZoom(true);
    // The minimum of 70 now lies above the maximum of 60. Zoom has to throw before it writes,
    // which is why the field of view is still 45 afterwards.
    rig.controller->zoomMin = 70.f;
    EXPECT_THROW(rig.controller->Zoom(true), std::invalid_argument);
    EXPECT_FLOAT_EQ(rig.inGame->fieldOfView, 45.f);
}

TEST(CameraController_Views, TriggersSwitchTheAnimatorAndTheFollowTarget) {
    CameraRig rig;
    auto& truck = rig.engine.CreateObject("Truck");
    EXPECT_EQ(rig.animator->CurrentStateName(), "InGame");

    // The follow target is set within the call, but the trigger is taken up by the animator only
    // in the next step.
    rig.controller->ShowTargetCamera(truck);
    EXPECT_EQ(rig.follow->follow.Get(), &truck);
    rig.engine.Step(0.1);
    EXPECT_EQ(rig.animator->CurrentStateName(), "ShowExpansion");

    rig.controller->ShowAerialCamera();
    rig.engine.Step(0.1);
    EXPECT_EQ(rig.animator->CurrentStateName(), "Aerial");

    // ResetCamera is checked only for letting go of the truck; the return to the in-game view is
    // asked for by its own call.
    rig.controller->ResetCamera();
    EXPECT_EQ(rig.follow->follow.Get(), nullptr);
    rig.controller->ShowInGameCamera();
    rig.engine.Step(0.1);
    EXPECT_EQ(rig.animator->CurrentStateName(), "InGame");
}

TEST(CameraController_Views, HudAndItemCamerasFollowTheMainFieldOfView) {
    CameraRig rig;
    // The value is set on the main camera alone, so finding 37 on the other two shows that the
    // step copied it.
    rig.main->fieldOfView = 37.f;
    rig.engine.Step(0.1);
    EXPECT_FLOAT_EQ(rig.ui->fieldOfView, 37.f);
    EXPECT_FLOAT_EQ(rig.item->fieldOfView, 37.f);
}
