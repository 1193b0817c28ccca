/*
 * Checks the easing curves as pure functions of time, without an engine. Two tables feed the
 * tests: a flat list for the rules that hold for each curve, and a grouping by family for the
 * symmetries between In, Out and InOut. Hand-computed values pin the shapes themselves, since a
 * wrong curve could still meet its end points and its symmetries.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace {

// Kept by hand: a curve left out of this list escapes the end point and clamping checks without
// any test failing.
const std::vector<Ease> kAllEases = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

struct Family {
    Ease in, out, inOut;
    bool inOutHalvesAreIn;  // false where the in-out curve uses its own overshoot or period
};
const std::vector<Family> kFamilies = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
};

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        // Compared exactly, not within a tolerance: a tween that ends on its curve's last value
        // should land on its target with no rounding left over.
        EXPECT_EQ(ApplyEase(e, 0.f), 0.f);
        EXPECT_EQ(ApplyEase(e, 1.f), 1.f);
        EXPECT_EQ(ApplyEase(e, -0.5f), 0.f);
        EXPECT_EQ(ApplyEase(e, 1.5f), 1.f);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The overshoot constant of the Back curves. InBack is (c1 + 1) * t^3 - c1 * t^2, so at 0.5 it
    // gives 0.3377 - 0.4254 = -0.0877, and OutBack mirrors that to 1.0877.
    const float c1 = 1.70158f;
    const std::vector<Case> cases = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 1.f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, (1.f - std::sqrt(0.5f)) / 2.f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InBack, 0.5f, (c1 + 1.f) * 0.125f - c1 * 0.25f},         // below zero
        {Ease::OutBack, 0.5f, 1.f - (c1 + 1.f) * 0.125f + c1 * 0.25f},  // above one
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f);
    }
    // Only the sign of the overshoot is checked here, so these lines hold for InOutBack whatever
    // its own overshoot constant is.
    EXPECT_LT(ApplyEase(Ease::InBack, 0.3f), 0.f);
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.f);
    EXPECT_LT(ApplyEase(Ease::InOutBack, 0.15f), 0.f);
    EXPECT_GT(ApplyEase(Ease::InOutBack, 0.85f), 1.f);
}

// Each Out curve is its In curve turned half round; each InOut curve is point-symmetric about (0.5, 0.5) and,
// for most families, its first half is the In curve squeezed into half the time.
TEST(Ease, FamiliesAreMirrorImagesOfTheirInCurve) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(static_cast<int>(f.in));
        // Samples 0.05, 0.15 and so on up to 0.95, which keeps clear of the clamped ends and of
        // the joint at 0.5.
        for (float t = 0.05f; t < 1.f; t += 0.1f) {
            EXPECT_NEAR(ApplyEase(f.out, t), 1.f - ApplyEase(f.in, 1.f - t), 1e-5f) << "t=" << t;
            EXPECT_NEAR(ApplyEase(f.inOut, t), 1.f - ApplyEase(f.inOut, 1.f - t), 1e-5f) << "t=" << t;
            // Past 0.5 the doubled time would leave the curve's range. For InOutQuad at 0.25 the
            // rule reads InQuad(0.5) / 2 = 0.125.
            if (f.inOutHalvesAreIn && t < 0.5f) {
                EXPECT_NEAR(ApplyEase(f.inOut, t), ApplyEase(f.in, 2.f * t) / 2.f, 1e-5f) << "t=" << t;
            }
        }
    }
}
