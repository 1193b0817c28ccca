// A finger sliding over the farm pans the gameplay view: on a phone-sized screen at 60 frames a second and the
// start zoom, the ground point that was under the finger when the slide began is under it again at the end.
// Panning stops while the farm is still on the screen, and a double tap on bare ground glides back to it.
#include "scenario/GameSession.h"

#include "grid/GridExpansion.h"
#include "grid/GridProgression.h"
#include "input/CameraController.h"

#include "platform/camera/Screen.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/math/Ray.h"

#include <glm/geometric.hpp>

#include <algorithm>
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

struct FarmOnScreen : scenario::GameSession {
    CameraController& Camera() { return *CameraController::Instance(); }
    glm::vec3 Target() { return Camera().CameraTarget()->Position(); }
    // Pans as far as it goes along one direction, then lets the view settle on the target.
    void PanFar(const glm::vec2& direction) {
        for (int i = 0; i < 200; ++i) {
            Camera().Move({direction.x * 400.f, 0.f, direction.y * 400.f});
            Frames(1);
        }
        Seconds(1.5);
    }
    // Where the point of the ground in play nearest to the view's centre appears, as fractions of the screen
    // (0 at the left or bottom edge, 1 at the right or top edge).
    glm::vec2 NearestFarmOnScreen(const glm::vec2& min, const glm::vec2& max) {
        const glm::vec3 t = Target();
        const glm::vec2 s = ScreenOf(glm::vec3(std::clamp(t.x, min.x, max.x), 0.f, std::clamp(t.z, min.y, max.y)));
        const glm::vec4 rect = platform::Camera::Main(*engine)->PixelRect();
        return {(s.x - rect.x) / rect.z, (s.y - rect.y) / rect.w};
    }
    float BarTop() {
        const auto r = platform::RectTransform::Of(Hud().UIInventory()->GetSceneObject()).ScreenRect();
        return r.max.y / platform::Camera::Main(*engine)->PixelRect().w;
    }
};

TEST_F(FarmOnScreen, PanningStopsWhileTheFarmShowsAtEveryZoomInEveryDirection) {
    StartWith(TutorialDone());
    // Only the tiles outside the locked expansions are in play: cells 0 to 5 along both axes, 1.3 apart.
    glm::vec2 min, max;
    ASSERT_TRUE(Grid().OpenArea(min, max));
    EXPECT_NEAR(min.x, -0.65f, 1e-3f);
    EXPECT_NEAR(min.y, -0.65f, 1e-3f);
    EXPECT_NEAR(max.x, 7.15f, 1e-3f);
    EXPECT_NEAR(max.y, 7.15f, 1e-3f);
    const float barTop = BarTop();
    ASSERT_GT(barTop, 0.15f);
    ASSERT_LT(barTop, 0.4f);
    constexpr float CountersBottom = 0.9f;  // the money and level counters along the top
    for (const float zoom : {Camera().zoomMin, Camera().zoomMax}) {
        Camera().SetZoom(zoom);
        for (const glm::vec2 direction : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
            PanFar(direction);
            const glm::vec2 seen = NearestFarmOnScreen(min, max);
            const std::string where =
                "zoom " + std::to_string(zoom) + " direction " + std::to_string(direction.x) + ", " + std::to_string(direction.y);
            // At least a quarter of the width, and a tenth of the height between the bar and the counters.
            EXPECT_GE(seen.x, 0.25f - 1e-3f) << where;
            EXPECT_LE(seen.x, 0.75f + 1e-3f) << where;
            EXPECT_GE(seen.y, barTop + 0.1f) << where;
            EXPECT_LE(seen.y, CountersBottom - 0.1f) << where;
        }
    }
}

TEST_F(FarmOnScreen, ZoomingInAtTheEdgeBringsTheViewBackOverTheFarm) {
    StartWith(TutorialDone());
    glm::vec2 min, max;
    ASSERT_TRUE(Grid().OpenArea(min, max));
    Camera().SetZoom(Camera().zoomMax);
    PanFar({0, 1});
    const float wideZ = Target().z;
    for (int i = 0; i < 200; ++i) {
        Camera().Zoom(false);
        Frames(1);
    }
    EXPECT_LT(Target().z, wideZ) << "the closer view shows less ground beyond the farm";
    Seconds(1.5);
    EXPECT_GE(NearestFarmOnScreen(min, max).y, BarTop() + 0.1f);
}

TEST_F(FarmOnScreen, AnOpenedExpansionWidensTheGroundThePanMayReach) {
    Corvel::SaveContainer save = TutorialDone();
    save.progression.experienceData.currentLevel = 4;  // every expansion of the first farm but the last opens
    StartWith(save);
    PanFar({0, 1});
    const float before = Target().z;
    GridExpansion& north = *CurrentFarm().GetGridProgression()->Expansions().front().Get();
    ASSERT_EQ(north.GetSceneObject().Name(), "Expansion_North");
    Tap(ScreenOf(north.GetTransform().Position()));
    ASSERT_TRUE(north.Unlocked());
    glm::vec2 min, max;
    ASSERT_TRUE(Grid().OpenArea(min, max));
    EXPECT_NEAR(max.y, 9.75f, 1e-3f) << "the two rows of the expansion are in play";
    PanFar({0, 1});
    EXPECT_GT(Target().z, before + 1.f);
}

TEST_F(FarmOnScreen, ADoubleTapOnBareGroundGlidesBackOverTheFarmAndAPanStopsTheGlide) {
    StartWith(TutorialDone());
    glm::vec2 min, max;
    ASSERT_TRUE(Grid().OpenArea(min, max));
    const float zoom = Camera().inGameCamera->fieldOfView;
    PanFar({1, 1});
    const glm::vec4 rect = platform::Camera::Main(*engine)->PixelRect();
    const glm::vec2 beside(rect.x + 0.85f * rect.z, rect.y + 0.6f * rect.w);  // the empty ground past the farm

    // One tap, or two taps too far apart in time, do nothing.
    Tap(beside);
    Seconds(0.5);
    Tap(beside);
    EXPECT_FALSE(Camera().IsGliding());

    Tap(beside);
    EXPECT_TRUE(Camera().IsGliding());
    Seconds(1.0);
    const glm::vec3 back = Target();
    EXPECT_LT(glm::distance(glm::vec2(back.x, back.z), 0.5f * (min + max)), 0.05f);
    EXPECT_FLOAT_EQ(Camera().inGameCamera->fieldOfView, zoom) << "the glide keeps the zoom";

    // A pan during the glide takes over at once.
    PanFar({1, 1});
    Tap(beside);
    Tap(beside);
    ASSERT_TRUE(Camera().IsGliding());
    Camera().Move({-10.f, 0.f, 0.f});
    EXPECT_FALSE(Camera().IsGliding());
}

}  // namespace
