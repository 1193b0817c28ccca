/*
 * Queues gestures on a scripted source, steps an engine by hand and checks the touches, primary
 * pointer and wheel value that come out after each step. Input given before a step becomes visible
 * through that step, so the order of script calls and frames is the substance of each test. The
 * later tests turn to the script itself: how many frames a queued gesture takes and where its
 * fingers are in each. Every test builds its own engine, so nothing carries over from one to the
 * next.
 */
#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchInput.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

using namespace platform;

namespace {

// The two references depend on the engine declared above them, so the order of members matters. A
// test passes its own dt where a gesture is measured in seconds; the others only count frames.
struct Rig {
    Engine engine{std::make_unique<ManualClock>()};
    TouchInput& touch = engine.GetService<TouchInput>();
    ScriptedInput& script = touch.UseSource<ScriptedInput>();
    void Frame(double dt = 1.0 / 60.0) { engine.Step(dt); }
};

}  // namespace

TEST(TouchInput, OneTouchGoesThroughItsPhasesAndDisappearsAfterTheLift) {
    Rig r;
    r.script.Press(4, {100, 200});
    r.Frame();
    ASSERT_EQ(r.touch.TouchCount(), 1u);
    EXPECT_EQ(r.touch.GetTouch(0).id, 4);
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(r.touch.GetTouch(0).delta, glm::vec2(0, 0));

    r.Frame();
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Stationary);

    r.script.MoveTo(4, {130, 160});
    r.Frame();
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Moved);
    // (130,160) - (100,200) = (30,-40). The start position stays at the press for as long as the
    // finger is down.
    EXPECT_EQ(r.touch.GetTouch(0).delta, glm::vec2(30, -40));
    EXPECT_EQ(r.touch.GetTouch(0).startPosition, glm::vec2(100, 200));

    r.Frame();
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(r.touch.GetTouch(0).delta, glm::vec2(0, 0)) << "the delta is per frame, not since the press";

    r.script.Release(4);
    r.Frame();
    ASSERT_EQ(r.touch.TouchCount(), 1u);
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Ended);
    // Release takes no position, so the ended touch reports where the finger was last moved to.
    EXPECT_EQ(r.touch.GetTouch(0).position, glm::vec2(130, 160));

    r.Frame();
    EXPECT_EQ(r.touch.TouchCount(), 0u);
    EXPECT_EQ(r.touch.FindTouch(4), nullptr);
}

TEST(TouchInput, TwoFingersKeepTheirIdsOrderAndPhasesApart) {
    Rig r;
    r.script.Press(3, {10, 10});
    r.Frame();
    // Pressed one frame after finger 3, so a single frame shows one finger Stationary and the
    // other Began.
    r.script.Press(7, {500, 500});
    r.Frame();
    ASSERT_EQ(r.touch.TouchCount(), 2u);
    EXPECT_EQ(r.touch.GetTouch(0).id, 3);
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(r.touch.GetTouch(1).id, 7);
    EXPECT_EQ(r.touch.GetTouch(1).phase, TouchPhase::Began);

    r.script.MoveTo(7, {520, 500});
    r.script.Release(3);
    // The lift of 3 and the move of 7 land in the same frame without affecting each other; 520 -
    // 500 gives finger 7 a delta of 20.
    r.Frame();
    EXPECT_EQ(r.touch.FindTouch(3)->phase, TouchPhase::Ended);
    EXPECT_EQ(r.touch.FindTouch(7)->phase, TouchPhase::Moved);
    EXPECT_EQ(r.touch.FindTouch(7)->delta, glm::vec2(20, 0));

    r.Frame();
    ASSERT_EQ(r.touch.TouchCount(), 1u);
    EXPECT_EQ(r.touch.GetTouch(0).id, 7) << "the remaining finger moves up to the first place";
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(TouchInput, PressAndLiftBetweenTwoFramesStillShowsEachPhaseForAFrame) {
    struct Case {
        bool cancel;
        TouchPhase lift;
    };
    // The same sequence runs with a release and with a cancel. Both take three frames: Began, then
    // the lift phase, then no touch; only the second frame tells them apart.
    for (const Case& c : {Case{false, TouchPhase::Ended}, Case{true, TouchPhase::Canceled}}) {
        SCOPED_TRACE(c.cancel);
        Rig r;
        r.script.Press(0, {50, 60});
        if (c.cancel) {
            r.script.Cancel(0);
        } else {
            r.script.Release(0);
        }
        r.Frame();
        ASSERT_EQ(r.touch.TouchCount(), 1u);
        EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Began);
        EXPECT_TRUE(r.touch.PointerPressedThisFrame());
        r.Frame();
        ASSERT_EQ(r.touch.TouchCount(), 1u);
        EXPECT_EQ(r.touch.GetTouch(0).phase, c.lift);
        EXPECT_TRUE(r.touch.PointerReleasedThisFrame());
        EXPECT_EQ(r.touch.PointerCanceled(), c.cancel);
        r.Frame();
        EXPECT_EQ(r.touch.TouchCount(), 0u);
    }
}

TEST(TouchInput, CancelEndsTheTouchAndThePointerPressAsCanceled) {
    Rig r;
    r.script.Press(0, {50, 60});
    r.Frame();
    r.script.Cancel(0);
    r.Frame();
    ASSERT_EQ(r.touch.TouchCount(), 1u);
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Canceled);
    // A cancel also counts as a pointer release, so code that waits for the release is not left
    // holding. PointerCanceled() is what separates it from a normal lift.
    EXPECT_TRUE(r.touch.PointerReleasedThisFrame());
    EXPECT_TRUE(r.touch.PointerCanceled());
    r.Frame();
    EXPECT_EQ(r.touch.TouchCount(), 0u);
    EXPECT_FALSE(r.touch.PointerCanceled());

    // A source that stops listing a finger has lifted it, as when the source is replaced.
    r.script.Press(2, {1, 1});
    r.Frame();
    // The new source lists no fingers, so finger 2 ends as a lift and not as a cancel. From here
    // the test goes through r.touch only, since r.script still refers to the first source.
    r.touch.UseSource<ScriptedInput>();
    r.Frame();
    ASSERT_EQ(r.touch.TouchCount(), 1u);
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(r.touch.PointerReleasedThisFrame());
    EXPECT_FALSE(r.touch.PointerCanceled());
}

TEST(TouchInput, PrimaryPointerFollowsOneFingerFromPressToRelease) {
    Rig r;
    // The pointer's answers for one frame, checked together so that a change in one cannot slip
    // past. An id of -1 stands for no pointer.
    struct Expect {
        bool pressed, held, released;
        int id;
        glm::vec2 position;
    };
    // Captures the rig by reference and so reads the state left by the latest Frame(); the trace
    // text names the step that failed.
    auto check = [&](const Expect& e, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(r.touch.PointerPressedThisFrame(), e.pressed);
        EXPECT_EQ(r.touch.PointerHeld(), e.held);
        EXPECT_EQ(r.touch.PointerReleasedThisFrame(), e.released);
        EXPECT_EQ(r.touch.PointerId(), e.id);
        EXPECT_EQ(r.touch.PointerPosition(), e.position);
    };

    r.Frame();
    check({false, false, false, -1, {0, 0}}, "no finger");
    r.script.Press(0, {10, 20});
    r.Frame();
    check({true, true, false, 0, {10, 20}}, "press");
    r.script.Press(1, {900, 900});  // a second finger does not take the pointer
    r.script.MoveTo(0, {15, 20});
    r.Frame();
    check({false, true, false, 0, {15, 20}}, "held, moved");
    EXPECT_EQ(r.touch.PointerDelta(), glm::vec2(5, 0));
    r.script.Release(0);
    r.Frame();
    check({false, false, true, 0, {15, 20}}, "release");
    r.Frame();
    check({false, false, false, -1, {15, 20}}, "finger 1 still down does not take over; position kept");

    // A finger coming down in the very frame the pointer's finger lifts presses one frame later.
    r.script.Release(1);
    // Finger 1 has its Ended frame here and is gone by the next one, so finger 2 then comes down
    // alone.
    r.Frame();
    r.script.Press(2, {300, 300});
    r.Frame();
    check({true, true, false, 2, {300, 300}}, "new press");
    r.script.Release(2);
    r.script.Press(3, {400, 400});
    r.Frame();
    // Finger 3 is already down at (400,400), but the pointer still reports finger 2 and its
    // position. Id and position describe one finger per frame, so the release of one and the press
    // of another cannot share it.
    check({false, false, true, 2, {300, 300}}, "release with a new finger down");
    r.Frame();
    // Pressed is true now although finger 3 came down a frame earlier; without the delay its press
    // would be lost.
    check({true, true, false, 3, {400, 400}}, "deferred press");
}

TEST(TouchInput, WheelDeltaLastsOneFrame) {
    Rig r;
    // Scrolls between two frames add up: 1 + 0.5 = 1.5. The next frame starts again from zero.
    r.script.Scroll(1.f);
    r.script.Scroll(0.5f);
    r.Frame();
    EXPECT_FLOAT_EQ(r.touch.ScrollDelta(), 1.5f);
    r.Frame();
    EXPECT_FLOAT_EQ(r.touch.ScrollDelta(), 0.f);
}

TEST(ScriptedInput, PinchGivesTwoTouchesWhoseDistanceChangesAsAsked) {
    Rig r;
    const glm::vec2 centre(540, 960);
    // Four steps from 100 to 300 are 50 each. The press frame shows the starting distance, so
    // there are five distances to check, and the lift takes a sixth frame.
    r.script.Pinch(centre, 100.f, 300.f, 4);
    const float expected[] = {100, 150, 200, 250, 300};
    for (int k = 0; k < 5; ++k) {
        r.Frame();
        SCOPED_TRACE(k);
        ASSERT_EQ(r.touch.TouchCount(), 2u);
        const Touch& a = r.touch.GetTouch(0);
        const Touch& b = r.touch.GetTouch(1);
        EXPECT_EQ(a.id, 0);
        EXPECT_EQ(b.id, 1);
        const TouchPhase phase = k == 0 ? TouchPhase::Began : TouchPhase::Moved;
        EXPECT_EQ(a.phase, phase);
        EXPECT_EQ(b.phase, phase);
        EXPECT_NEAR(glm::distance(a.position, b.position), expected[k], 1e-3f);
        // The midpoint stays on the centre, so the two fingers move by equal and opposite amounts.
        EXPECT_NEAR(glm::distance((a.position + b.position) * 0.5f, centre), 0.f, 1e-3f);
    }
    r.Frame();
    ASSERT_EQ(r.touch.TouchCount(), 2u);
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(r.touch.GetTouch(1).phase, TouchPhase::Ended);
    // The script is idle as soon as the lift has been delivered, one frame before the touches
    // disappear.
    EXPECT_TRUE(r.script.IsIdle());
    r.Frame();
    EXPECT_EQ(r.touch.TouchCount(), 0u);
}

TEST(ScriptedInput, QueuedGesturesPlayOneAfterAnother) {
    Rig r;
    // The calls only queue; each gesture starts after the one before it has finished, as the
    // frames are stepped below.
    r.script.Drag({0, 0}, {30, 60}, 3).Tap({5, 5}, 2).Wait(2).Hold({7, 7}, 0.5);

    // Drag: down, three equal steps, lifted at the end point.
    const glm::vec2 dragPositions[] = {{0, 0}, {10, 20}, {20, 40}, {30, 60}, {30, 60}};
    const TouchPhase dragPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Moved,
                                     TouchPhase::Ended};
    // Each step is (30,60) / 3 = (10,20). With the press and the lift, a drag of three steps takes
    // five frames.
    for (int k = 0; k < 5; ++k) {
        r.Frame(0.1);
        SCOPED_TRACE(k);
        ASSERT_EQ(r.touch.TouchCount(), 1u);
        EXPECT_EQ(r.touch.GetTouch(0).phase, dragPhases[k]);
        EXPECT_NEAR(glm::distance(r.touch.GetTouch(0).position, dragPositions[k]), 0.f, 1e-4f);
    }
    // Tap with finger 2 starts in the next frame.
    r.Frame(0.1);
    ASSERT_EQ(r.touch.TouchCount(), 1u);
    EXPECT_EQ(r.touch.GetTouch(0).id, 2);
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Began);
    r.Frame(0.1);
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Ended);
    // Two empty frames.
    r.Frame(0.1);
    r.Frame(0.1);
    // The second frame is the one that matters: a wait cut short by a frame would already show the
    // hold's touch.
    EXPECT_EQ(r.touch.TouchCount(), 0u);
    // Hold 0.5 s at 0.1 s frames: down in the press frame, lifted exactly five frames later.
    r.Frame(0.1);
    ASSERT_EQ(r.touch.TouchCount(), 1u);
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Began);
    // 0.5 s / 0.1 s is five frames after the press: four Stationary ones here, then the lift.
    for (int k = 1; k < 5; ++k) {
        r.Frame(0.1);
        EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Stationary) << k;
    }
    r.Frame(0.1);
    EXPECT_EQ(r.touch.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(r.script.IsIdle());
}
