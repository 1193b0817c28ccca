/*
 * Checks how MouseTouchMapper, as the source of TouchInput, turns mouse state into touches. The
 * tests set position, button or wheel, step the engine once for each frame, and read that frame's
 * touches from TouchInput. The button gives one finger, while a wheel notch plays as a two-finger
 * pinch over several frames.
 */
#include "platform/core/Engine.h"
#include "platform/input/MouseTouchMapper.h"
#include "platform/input/TouchInput.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

using namespace platform;

TEST(MouseTouchMapper, LeftButtonIsFingerZero) {
    Engine engine{std::make_unique<ManualClock>()};
    TouchInput& touch = engine.GetService<TouchInput>();
    MouseTouchMapper& mouse = touch.UseSource<MouseTouchMapper>();

    mouse.SetPosition({100, 100});
    mouse.SetButton(true);
    engine.Step(0.02);
    ASSERT_EQ(touch.TouchCount(), 1u);
    EXPECT_EQ(touch.GetTouch(0).id, 0);
    EXPECT_EQ(touch.GetTouch(0).phase, TouchPhase::Began);
    mouse.SetPosition({120, 90});
    engine.Step(0.02);
    EXPECT_EQ(touch.GetTouch(0).phase, TouchPhase::Moved);
    // From (100, 100) to (120, 90) is 20 across and -10 in y.
    EXPECT_EQ(touch.GetTouch(0).delta, glm::vec2(20, -10));
    mouse.SetPosition({200, 200});  // moved and released between two frames: lifted where it was last seen
    mouse.SetButton(false);
    engine.Step(0.02);
    EXPECT_EQ(touch.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(touch.GetTouch(0).position, glm::vec2(120, 90));
    EXPECT_TRUE(touch.PointerReleasedThisFrame());
}

TEST(MouseTouchMapper, EachWheelNotchIsOnePinchStepAroundTheCursor) {
    Engine engine{std::make_unique<ManualClock>()};
    TouchInput& touch = engine.GetService<TouchInput>();
    MouseTouchMapper& mouse = touch.UseSource<MouseTouchMapper>();
    mouse.SetPosition({400, 800});

    struct Case {
        float notches;
        float endDistance;
    };
    // A pinch starts with its fingers 200 apart whichever way the wheel turns; a notch up spreads
    // them to 220, a notch down closes them to 180.
    for (const Case& c : {Case{1.f, 220.f}, Case{-1.f, 180.f}}) {
        SCOPED_TRACE(c.notches);
        mouse.AddWheel(c.notches);
        engine.Step(0.02);
        EXPECT_FLOAT_EQ(touch.ScrollDelta(), c.notches);
        ASSERT_EQ(touch.TouchCount(), 2u);
        EXPECT_EQ(touch.GetTouch(0).phase, TouchPhase::Began);
        EXPECT_NEAR(glm::distance(touch.GetTouch(0).position, touch.GetTouch(1).position), 200.f, 1e-3f);
        engine.Step(0.02);
        ASSERT_EQ(touch.TouchCount(), 2u);
        EXPECT_EQ(touch.GetTouch(0).phase, TouchPhase::Moved);
        EXPECT_EQ(touch.GetTouch(1).phase, TouchPhase::Moved);
        EXPECT_NEAR(glm::distance(touch.GetTouch(0).position, touch.GetTouch(1).position), c.endDistance, 1e-3f);
        // The midpoint has to stay on the cursor, or a zoom would also read as a two-finger pan.
        EXPECT_NEAR(glm::distance((touch.GetTouch(0).position + touch.GetTouch(1).position) * 0.5f,
                                  glm::vec2(400, 800)),
                    0.f, 1e-3f);
        engine.Step(0.02);
        EXPECT_EQ(touch.GetTouch(0).phase, TouchPhase::Ended);
        // Ended touches are still listed in the frame that ends them, so one more step is needed
        // before the next case can start with no fingers down.
        engine.Step(0.02);
        EXPECT_EQ(touch.TouchCount(), 0u);
    }

    // The button's finger and the pinch fingers never overlap (three fingers would be another gesture):
    // notches wait while the button is held, and a click during a pinch comes down after it.
    mouse.SetButton(true);
    mouse.AddWheel(2.f);
    engine.Step(0.02);
    engine.Step(0.02);
    EXPECT_FLOAT_EQ(mouse.PendingNotches(), 2.f);
    mouse.SetButton(false);
    int zoomSteps = 0;
    int buttonPresses = 0;
    // Twelve frames leave room for the held finger to lift, two pinches of three frames each, and
    // the click.
    for (int k = 0; k < 12; ++k) {
        if (k == 3) {  // a quick click while the first pinch plays
            // Both calls fall between two steps, so the button is already up when the next frame
            // is built and the press has to be remembered.
            mouse.SetButton(true);
            mouse.SetButton(false);
        }
        engine.Step(0.02);
        EXPECT_LE(touch.TouchCount(), 2u) << "frame " << k;
        for (const Touch& t : touch.Touches()) {
            // Finger 0 is the button's, so this counts clicks and not pinch fingers coming down.
            if (t.id == 0 && t.phase == TouchPhase::Began) {
                ++buttonPresses;
                EXPECT_EQ(touch.TouchCount(), 1u) << "frame " << k;
            }
        }
        // A pinch has a single Moved frame, as the cases above show, so each notch adds one here.
        if (touch.TouchCount() == 2u && touch.GetTouch(0).phase == TouchPhase::Moved) ++zoomSteps;
    }
    EXPECT_EQ(zoomSteps, 2) << "two notches, two zoom steps";
    EXPECT_EQ(buttonPresses, 1) << "the click is not lost";
    EXPECT_FLOAT_EQ(mouse.PendingNotches(), 0.f);
}
