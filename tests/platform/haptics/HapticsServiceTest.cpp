/*
 * Runs HapticsService on a manual clock with a recording device, to see which Vibrate calls get
 * through and what the device receives.
 */
#include "platform/haptics/HapticsService.h"
#include "platform/haptics/RecordingVibrationDevice.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(HapticsService, PulsesOnlyWhenEnabledNotScrollingAndApartFromTheLastPulse) {
    Engine engine{std::make_unique<ManualClock>()};
    auto& haptics = engine.GetService<HapticsService>();
    auto device = std::make_unique<RecordingVibrationDevice>();
    // Taken before the device is moved into the service, as the pointer is empty afterwards.
    auto log = device->Recorded();
    haptics.SetDevice(std::move(device));
    engine.Step(1.0 / 60);

    EXPECT_TRUE(haptics.Vibrate("drop", 20));
    EXPECT_FALSE(haptics.Vibrate("merge", 30));  // same frame: one pulse for a burst
    // Lets the gap after the first pulse pass, so that the refusals below come from scrolling and
    // the switch alone.
    engine.StepSeconds(0.2, 1.0 / 60);
    haptics.SetScrolling(true);
    EXPECT_FALSE(haptics.Vibrate("drop", 20));
    haptics.SetScrolling(false);
    haptics.SetEnabled(false);
    EXPECT_FALSE(haptics.Vibrate("drop", 20));
    haptics.SetEnabled(true);
    // No time has passed since the refused calls, so they must not have restarted the gap.
    EXPECT_TRUE(haptics.Vibrate("levelUp", 5000));

    ASSERT_EQ(log->pulses.size(), 2u);
    EXPECT_EQ(log->pulses[0].name, "drop");
    EXPECT_EQ(log->pulses[0].milliseconds, 20);
    EXPECT_EQ(log->pulses[1].milliseconds, HapticsService::MaxMilliseconds);
}
