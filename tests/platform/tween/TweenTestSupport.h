// Shared pieces of the tween tests: an engine on a manual clock with one object, stepped in frames whose
// length is a power of two so that elapsed times land exactly on the sample points.
#pragma once

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tweentest {

inline constexpr double kDt = 1.0 / 16;

struct TweenFixture : ::testing::Test {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    platform::Tweens& tweens = engine.GetService<platform::Tweens>();
    platform::SceneObject& obj = engine.CreateObject("obj");
    void Run(double seconds) { engine.StepSeconds(seconds, kDt); }
};

inline void ExpectNear(const glm::vec4& actual, const glm::vec4& expected, float tolerance) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

inline float AngleDegrees(const glm::quat& a, const glm::quat& b) {
    float d = std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.f * std::acos(d));
}

}  // namespace tweentest
