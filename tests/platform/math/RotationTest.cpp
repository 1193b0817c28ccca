/*
 * Checks how Euler angles in degrees become quaternions and back: the axis convention, the order
 * of the three turns, bit-exact agreement with separate AngleAxis turns, and results wrapped into
 * 0 to 360. EulerToQuat is judged by the vectors it rotates or by its raw parts, and QuatToEuler
 * by feeding it EulerToQuat's output.
 */
#include "platform/math/Rotation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

using namespace platform;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Rotation, QuarterTurnsFollowTheYUpLeftHandedConvention) {
    ExpectNear(EulerToQuat({0, 90, 0}) * kForward, kRight);   // +z to +x
    ExpectNear(EulerToQuat({90, 0, 0}) * kForward, -kUp);     // looks down
    ExpectNear(EulerToQuat({0, 0, 90}) * kRight, kUp);
}

TEST(Rotation, EulerOrderIsZThenXThenY) {
    glm::quat q = EulerToQuat({30, 60, 45});
    glm::quat expected = AngleAxis(60, kUp) * AngleAxis(30, kRight) * AngleAxis(45, kForward);
    // All three components are nonzero and differ, so a wrong order of turns shows in the result.
    glm::vec3 v(0.3f, -0.2f, 0.9f);
    ExpectNear(q * v, expected * v);
}

TEST(Rotation, EulerGivesTheBitsOfItsThreeTurnsForZeroAndSignedAngles) {
    // Animation curves turn about one axis and rely on the shortcut for the zero turns changing no bit.
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<glm::vec3> angles = {
        {0.f, 0.f, 0.f},    {-0.f, 0.f, 0.f},  {0.f, -0.f, -0.f}, {4.f, 0.f, 0.f},     {-3.7f, 0.f, 0.f},
        {0.f, 12.5f, 0.f},  {0.f, -35.f, 0.f}, {0.f, 0.f, 90.f},  {-60.f, 0.f, -0.f},  {tiny, -tiny, 0.f},
        {30.f, 60.f, 45.f}, {1e-30f, 0.f, 0.f}, {-720.5f, 0.f, 0.f}, {0.f, 180.f, 0.f},
    };
    for (const glm::vec3& a : angles) {
        const glm::quat q = EulerToQuat(a);
        const glm::quat turns = AngleAxis(a.y, kUp) * AngleAxis(a.x, kRight) * AngleAxis(a.z, kForward);
        for (int i = 0; i < 4; ++i) {
            // Raw bits tell -0.f from 0.f, which compare equal as floats.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(q[i]), std::bit_cast<std::uint32_t>(turns[i]))
                << "angles " << a.x << " " << a.y << " " << a.z << " part " << i;
        }
    }
}

TEST(Rotation, EulerRoundTripsIntoZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    const Case cases[] = {
        {{0, -90, 0}, {0, 270, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 370, -30}, {350, 10, 330}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        glm::vec3 e = QuatToEuler(EulerToQuat(c.in));
        for (int i = 0; i < 3; ++i) {
            // The error is measured around the circle: 359.999 against 0 gives d = 359.999, but
            // 360 - d is about 0.001, so it passes.
            float d = std::fmod(std::abs(e[i] - c.out[i]), 360.f);
            EXPECT_LT(std::min(d, 360.f - d), 1e-2f) << "axis " << i << " of " << c.in.x << "," << c.in.y << "," << c.in.z;
            // The circular error would also accept 360 or a slightly negative angle, so the range
            // needs its own check.
            EXPECT_GE(e[i], 0.f);
            EXPECT_LT(e[i], 360.f);
        }
    }
}

TEST(Rotation, WrapDegrees) {
    EXPECT_FLOAT_EQ(WrapDegrees(-90.f), 270.f);
    EXPECT_FLOAT_EQ(WrapDegrees(720.f), 0.f);
    // In float, -1e-7f + 360.f rounds to 360.f, so adding one turn is not enough to stay below the
    // bound.
    EXPECT_LT(WrapDegrees(-1e-7f), 360.f);
}
