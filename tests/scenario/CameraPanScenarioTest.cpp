// A finger sliding over the farm pans the gameplay view: on a phone-sized screen at 60 frames a second and the
// start zoom, the ground point that was under the finger when the slide began is under it again at the end.
#include "scenario/GameSession.h"

#include "input/CameraController.h"

#include "platform/camera/Screen.h"
#include "platform/math/Ray.h"

#include <glm/geometric.hpp>

#include <optional>
#include <ostream>

using namespace Agrimo;

namespace {

constexpr double PhoneFrame = 1.0 / 60.0;

struct Slide {
    const char* name;
    glm::vec2 perFrame;  // pixels
};

std::ostream& operator<<(std::ostream& out, const Slide& s) { return out << s.name; }

struct CameraPan : scenario::GameSession, ::testing::WithParamInterface<Slide> {
    // Where the ray through a screen point meets the ground (height 0).
    std::optional<glm::vec3> GroundUnder(const glm::vec2& screen) {
        const platform::Ray ray = platform::Camera::Main(*engine)->ScreenPointToRay(screen);
        if (ray.direction.y >= 0.f) return std::nullopt;
        return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    }
    void PhoneFrames(int n) { engine->StepFrames(n, PhoneFrame); }
};

TEST_P(CameraPan, TheGroundUnderTheFingerFollowsIt) {
    StartWith(TutorialDone());
    engine->GetService<platform::Screen>().SetSize(1080, 1920);
    Seconds(1.0);
    const glm::vec2 from{540.f, 1000.f};
    const auto grabbed = GroundUnder(from);
    ASSERT_TRUE(grabbed);

    // The finger rests a moment (a pan starts after 0.1 s of touch), then slides 15 frames and lifts.
    const glm::vec2 step = GetParam().perFrame;
    input->Press(0, from);
    PhoneFrames(1);
    PhoneFrames(12);
    glm::vec2 at = from;
    for (int f = 0; f < 15; ++f) {
        at += step;
        input->MoveTo(0, at);
        PhoneFrames(1);
    }
    input->Release(0);
    Seconds(1.5);  // the rig catches up with its target

    const auto under = GroundUnder(at);
    ASSERT_TRUE(under);
    const float travel = glm::distance(*grabbed, *GroundUnder(from));
    ASSERT_GT(travel, 1.f) << "the view did not pan";
    // Within a fifth of the distance the ground moved: the view neither lags the finger nor runs ahead.
    EXPECT_LT(glm::distance(*under, *grabbed), 0.2f * travel)
        << "the grabbed point " << grabbed->x << ", " << grabbed->z << " ended " << under->x << ", " << under->z;
}

INSTANTIATE_TEST_SUITE_P(Directions, CameraPan,
                         ::testing::Values(Slide{"Sideways", {20.f, 0.f}}, Slide{"Up", {0.f, 20.f}},
                                           Slide{"Diagonal", {-14.f, -14.f}}),
                         [](const ::testing::TestParamInfo<Slide>& info) { return std::string(info.param.name); });

}  // namespace
