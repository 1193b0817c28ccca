/*
 * Steps an engine by chosen amounts and checks how clamping and time scale shape the clocks.
 */
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Time, StallIsClampedAndScaleAppliesOnlyToGameTime) {
    Engine engine{std::make_unique<ManualClock>()};
    engine.Step(0.1);
    EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime(), 0.1f);
    engine.Step(5.0);
    EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime(), Time::MaxDeltaTime);
    EXPECT_NEAR(engine.GetTime().RealTimeSinceStartup(), 5.1, 1e-9) << "real time is not clamped";
    engine.GetTime().SetTimeScale(0.5f);
    engine.Step(0.2);
    // Scaled time is 0.2 * 0.5 = 0.1.
    EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), 0.2f);
    // The 5 s stall adds only MaxDeltaTime to game time, and the last step adds its scaled 0.1.
    EXPECT_NEAR(engine.GetTime().GameTime(), 0.1 + Time::MaxDeltaTime + 0.1, 1e-6);
    EXPECT_EQ(engine.GetTime().FrameCount(), 3);
}
