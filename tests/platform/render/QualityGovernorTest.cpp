// The frame-time governor's decisions on scripted frame times: when it steps down, when it tries a step
// back up, and that a load it cannot meet at one level does not make it swing back and forth.
#include "platform/render/QualityGovernor.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using platform::QualityGovernor;

namespace {

constexpr float kFrame60 = 1.f / 60.f;

struct Change {
    float at;  // seconds into the run
    std::size_t step;
};

// Feeds `seconds` of frames, each as long as frameTime says for the current step; the changes it made.
std::vector<Change> Play(QualityGovernor& governor, float seconds, const std::function<float(std::size_t)>& frameTime,
                        float start = 0.f) {
    std::vector<Change> changes;
    for (float t = 0.f; t < seconds;) {
        const float dt = frameTime(governor.Step());
        t += dt;
        if (governor.AddFrame(dt)) changes.push_back({start + t, governor.Step()});
    }
    return changes;
}

TEST(QualityGovernor, StartLevelFollowsTheDevicePixels) {
    struct Case {
        int width, height;
        float scale;
    };
    // 1.6 million pixels are drawn in full; above that the scale brings them down, to no less than 0.6.
    const Case cases[] = {{540, 960, 1.f}, {1080, 1480, 1.f}, {1080, 1920, 0.8f}, {1440, 2560, 0.6f}, {1440, 3200, 0.6f}, {0, 0, 1.f}};
    for (const Case& c : cases) {
        QualityGovernor governor;
        governor.StartFor(c.width, c.height);
        EXPECT_FLOAT_EQ(governor.Current().renderScale, c.scale) << c.width << " x " << c.height;
        EXPECT_EQ(governor.Current().shadowMapSize, 512) << "the start keeps shadows";
    }
}

TEST(QualityGovernor, SteadyTargetOrAShortHiccupChangesNothing) {
    QualityGovernor governor;
    EXPECT_TRUE(Play(governor, 60.f, [](std::size_t) { return kFrame60; }).empty());
    // One second at 20 frames a second, then the target again.
    EXPECT_TRUE(Play(governor, 1.f, [](std::size_t) { return 0.05f; }).empty());
    EXPECT_TRUE(Play(governor, 20.f, [](std::size_t) { return kFrame60; }).empty());
    EXPECT_EQ(governor.Step(), 0u);
}

TEST(QualityGovernor, SustainedSlownessStepsDownScaleFirstThenShadowsAndNeverFasterThanTheMinimum) {
    QualityGovernor governor;
    const auto changes = Play(governor, 60.f, [](std::size_t) { return 1.f / 30.f; });
    const auto& ladder = governor.GetSettings().ladder;
    ASSERT_EQ(changes.size(), ladder.size() - 1) << "down to the last level, then it stays";
    EXPECT_GE(changes.front().at, governor.GetSettings().minStepSeconds);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].step, i + 1);
        if (i > 0) {
            EXPECT_GE(changes[i].at - changes[i - 1].at, governor.GetSettings().minStepSeconds - 0.05f);
        }
    }
    // The scale goes down to 0.6 while shadows stay; only then the map shrinks and shadows go.
    EXPECT_FLOAT_EQ(ladder[4].renderScale, 0.6f);
    EXPECT_EQ(ladder[4].shadowMapSize, 512);
    EXPECT_FLOAT_EQ(governor.Current().renderScale, 0.6f);
    EXPECT_EQ(governor.Current().shadowMapSize, 0);
}

TEST(QualityGovernor, StepsBackUpOnlyAfterTheTargetHeldLongEnough) {
    QualityGovernor governor;
    auto slow = Play(governor, 4.f, [](std::size_t) { return 1.f / 30.f; });
    ASSERT_EQ(slow.size(), 1u);
    const float raise = governor.GetSettings().raiseSeconds;
    EXPECT_TRUE(Play(governor, raise - 0.5f, [](std::size_t) { return kFrame60; }).empty());
    // The last second's average comes back to the target within a second; then the wait runs out.
    const auto back = Play(governor, 2.f, [](std::size_t) { return kFrame60; });
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(governor.Step(), 0u);
}

TEST(QualityGovernor, ALoadMetOnlyAtALowerLevelDoesNotSwingBackAndForth) {
    QualityGovernor governor;
    // Too slow above step 2, at the target from step 2 on.
    const auto changes = Play(governor, 120.f, [](std::size_t step) { return step < 2 ? 1.f / 40.f : kFrame60; });
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[1].step, 2u);
    std::vector<float> raises;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (i == 0) continue;
        EXPECT_GE(changes[i].at - changes[i - 1].at, governor.GetSettings().minStepSeconds - 0.05f);
        if (changes[i].step < changes[i - 1].step) raises.push_back(changes[i].at);
    }
    // Each try up is taken back and the next waits twice as long: a few tries in two minutes, not dozens.
    ASSERT_GE(raises.size(), 2u);
    EXPECT_LE(raises.size(), 4u);
    for (std::size_t i = 2; i < raises.size(); ++i) {
        EXPECT_GT(raises[i] - raises[i - 1], 1.5f * (raises[i - 1] - raises[i - 2]));
    }
    EXPECT_GE(governor.Step(), 1u);
}

}  // namespace
