#include "platform/math/Rotation.h"

#include <gtest/gtest.h>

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
    glm::vec3 v(0.3f, -0.2f, 0.9f);
    ExpectNear(q * v, expected * v);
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
            float d = std::fmod(std::abs(e[i] - c.out[i]), 360.f);
            EXPECT_LT(std::min(d, 360.f - d), 1e-2f) << "axis " << i << " of " << c.in.x << "," << c.in.y << "," << c.in.z;
            EXPECT_GE(e[i], 0.f);
            EXPECT_LT(e[i], 360.f);
        }
    }
}

TEST(Rotation, WrapDegrees) {
    EXPECT_FLOAT_EQ(WrapDegrees(-90.f), 270.f);
    EXPECT_FLOAT_EQ(WrapDegrees(720.f), 0.f);
    EXPECT_LT(WrapDegrees(-1e-7f), 360.f);
}
