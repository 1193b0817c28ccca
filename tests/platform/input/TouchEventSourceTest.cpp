// Touch events as a browser delivers them, between frames, turned into the frame's touches: quick taps are
// not lost, every changed finger counts, a reused id waits for the old finger's lift.
#include "platform/core/Engine.h"
#include "platform/input/TouchEventSource.h"
#include "platform/input/TouchInput.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;

namespace {

// Members initialise in declaration order and each reference comes from the member above it, so
// engine, touch and events must stay in this order. Tests feed events to the source, then call
// Frame() before asking touch what happened.
struct Rig {
    Engine engine{std::make_unique<ManualClock>()};
    TouchInput& touch = engine.GetService<TouchInput>();
    TouchEventSource& events = touch.UseSource<TouchEventSource>();
    void Frame() { engine.Step(1.0 / 60.0); }
    TouchPhase PhaseOf(int id) const {
        const Touch* t = touch.FindTouch(id);
        // A missing touch fails the test with an exception instead of a null dereference.
        return t ? t->phase : throw std::runtime_error("no such touch");
    }
};

}  // namespace

TEST(TouchEventSource, FingerDownMovedAndLiftedBetweenFramesGivesPhasesAndDeltas) {
    Rig r;
    r.events.Down(7, {10, 20});
    r.Frame();
    EXPECT_EQ(r.PhaseOf(7), TouchPhase::Began);
    r.events.Move(7, {12, 20});
    r.events.Move(7, {15, 24});  // several moves in one frame: one delta
    r.Frame();
    EXPECT_EQ(r.PhaseOf(7), TouchPhase::Moved);
    // Measured from the last frame's position: (15,24) - (10,20) = (5,4). Counting from the last
    // Move alone would give (3,4).
    EXPECT_EQ(r.touch.FindTouch(7)->delta, glm::vec2(5, 4));
    r.Frame();
    EXPECT_EQ(r.PhaseOf(7), TouchPhase::Stationary);
    r.events.Up(7, {15, 24});
    r.Frame();
    EXPECT_EQ(r.PhaseOf(7), TouchPhase::Ended);
    r.Frame();
    EXPECT_EQ(r.touch.TouchCount(), 0u);
}

TEST(TouchEventSource, TapWithinOneFrameBeginsAndEndsInConsecutiveFrames) {
    Rig r;
    r.events.Down(1, {50, 50});
    r.events.Up(1, {50, 50});
    r.Frame();
    // Both events arrived before this frame; the lift is held back so that the press gets a frame
    // of its own.
    EXPECT_EQ(r.PhaseOf(1), TouchPhase::Began);
    EXPECT_TRUE(r.touch.PointerPressedThisFrame());
    r.Frame();
    EXPECT_EQ(r.PhaseOf(1), TouchPhase::Ended);
    EXPECT_TRUE(r.touch.PointerReleasedThisFrame());
}

TEST(TouchEventSource, TwoFingersMoveTogetherAndCancelAllTakesBothAway) {
    Rig r;
    r.events.Down(0, {100, 100});
    r.events.Down(1, {200, 100});
    r.Frame();
    r.events.Move(0, {90, 100});
    r.events.Move(1, {210, 100});
    r.Frame();
    ASSERT_EQ(r.touch.TouchCount(), 2u);
    EXPECT_EQ(r.PhaseOf(0), TouchPhase::Moved);
    EXPECT_EQ(r.PhaseOf(1), TouchPhase::Moved);
    r.events.CancelAll();
    // The source forgets its fingers at once, while the touches turn Canceled only at the next
    // frame.
    EXPECT_EQ(r.events.DownCount(), 0u);
    r.Frame();
    EXPECT_EQ(r.PhaseOf(0), TouchPhase::Canceled);
    EXPECT_EQ(r.PhaseOf(1), TouchPhase::Canceled);
}

TEST(TouchEventSource, ReusedIdComesDownTheFrameAfterTheOldFingerLifted) {
    Rig r;
    r.events.Down(3, {10, 10});
    r.Frame();
    r.events.Up(3, {10, 10});
    r.events.Down(3, {300, 300});  // the browser hands the same id to a new finger at once
    r.Frame();
    EXPECT_EQ(r.PhaseOf(3), TouchPhase::Ended);
    // The new finger's position must not leak into the old finger's last frame.
    EXPECT_EQ(r.touch.FindTouch(3)->position, glm::vec2(10, 10));
    r.Frame();
    EXPECT_EQ(r.PhaseOf(3), TouchPhase::Began);
    EXPECT_EQ(r.touch.FindTouch(3)->position, glm::vec2(300, 300));
}

TEST(TouchEventSource, EventsOfUnknownFingersAreIgnored) {
    Rig r;
    // No Down came first for id 9, so neither event may create a touch.
    r.events.Move(9, {1, 1});
    r.events.Up(9, {1, 1});
    r.Frame();
    EXPECT_EQ(r.touch.TouchCount(), 0u);
}
