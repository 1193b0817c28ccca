/*
 * Checks how anchors, pivots, canvas scale and cameras turn into rectangles on screen, and that
 * reads stay correct after any of their inputs change. Expected pixels are worked out by hand for
 * each layout. The tests change something and read straight away without stepping a frame, so a
 * value kept from before the change would show. They go from the scale factor alone, through
 * overlay canvases, to canvases placed by a camera or standing in the world.
 */
#include "UiTestScene.h"

#include "platform/camera/Camera.h"
#include "platform/math/Rotation.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace platform;
using namespace platform::test;

namespace {

// The default tolerance is a hundredth of a pixel. Tests that go through a camera pass 0.1, since
// projection adds rounding error.
void ExpectRectNear(const UiRect& actual, const UiRect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.min.x, expected.min.x, tolerance);
    EXPECT_NEAR(actual.min.y, expected.min.y, tolerance);
    EXPECT_NEAR(actual.max.x, expected.max.x, tolerance);
    EXPECT_NEAR(actual.max.y, expected.max.y, tolerance);
}

// Takes two opposite corners, unlike At, which takes a position and a size.
UiRect Pixels(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y1}};
}

}  // namespace

using RectTransformTest = UiScene;

// Needs no engine, because FactorFor depends on the scaler's own settings and the screen size
// passed in.
TEST(CanvasScalerTest, FactorBlendsWidthAndHeightRatios) {
    struct Case {
        CanvasScaler::ScaleMode mode;
        float match;
        glm::vec2 screen;
        float factor;
    };
    // The reference size is 1080 x 1920. The ratios are blended as powers, not averaged: for 2160
    // x 960 they are 2 and 0.5, and an even match gives 1, where an average would give 1.25.
    const Case cases[] = {
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.f, {1080, 1920}, 1.f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.f, {540, 960}, 0.5f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.f, {1080, 2400}, 1.f},    // taller phone, width kept
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, 1.f, {1080, 2400}, 1.25f},  // height kept
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.5f, {2160, 960}, 1.f},    // x2 and x0.5 cancel
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, 7.f, {2160, 960}, 0.5f},    // match clamped to 1
        {CanvasScaler::ScaleMode::ConstantPixelSize, 0.f, {540, 960}, 2.f},
    };
    for (const Case& c : cases) {
        CanvasScaler scaler;
        scaler.scaleMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        // Set for each row, so the rows that scale with the screen also show that they ignore it.
        // It is the whole answer for ConstantPixelSize.
        scaler.scaleFactor = 2.f;
        EXPECT_NEAR(scaler.FactorFor(c.screen), c.factor, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(RectTransformTest, AnchorsGiveScreenRectsThatFollowTheScreenSize) {
    Canvas& canvas = MakeCanvas("hud");
    canvas.GetSceneObject().AddComponent<CanvasScaler>();  // 1080 x 1920, match width
    SceneObject& root = canvas.GetSceneObject();
    // Top-right badge 20 from the right edge and 30 from the top.
    RectTransform& badge = MakeRect(root, "badge", {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}});
    // Bottom bar stretched across the width minus 20 on each side, 10 above the bottom edge.
    RectTransform& bar = MakeRect(root, "bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 150}});
    // Left half of the bar.
    RectTransform& half =
        MakeRect(bar.GetSceneObject(), "half", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});

    struct Case {
        glm::ivec2 screen;
        UiRect badge, bar, half;
        // In canvas units, which are pixels divided by the scale factor: at 540 x 960 the factor
        // is 0.5, so the left edge at pixel 430 is 860 here.
        UiRect badgeInCanvas;
    };
    // The bar is 1080 - 40 = 1040 wide and centred on 540, so it runs from 20 to 1060, and its
    // left half ends at 540. On the 2400 high screen the factor stays 1, so the badge moves up by
    // the extra 480 while the bar keeps its place.
    const Case cases[] = {
        {{1080, 1920},
         Pixels(860, 1790, 1060, 1890),
         Pixels(20, 10, 1060, 160),
         Pixels(20, 10, 540, 160),
         Pixels(860, 1790, 1060, 1890)},
        {{540, 960},
         Pixels(430, 895, 530, 945),
         Pixels(10, 5, 530, 80),
         Pixels(10, 5, 270, 80),
         Pixels(860, 1790, 1060, 1890)},  // same canvas units at half the pixels
        {{1080, 2400},
         Pixels(860, 2270, 1060, 2370),
         Pixels(20, 10, 1060, 160),
         Pixels(20, 10, 540, 160),
         Pixels(860, 2270, 1060, 2370)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        screen.SetSize(c.screen.x, c.screen.y);
        ExpectRectNear(badge.ScreenRect(), c.badge);
        ExpectRectNear(bar.ScreenRect(), c.bar);
        ExpectRectNear(half.ScreenRect(), c.half);
        ExpectRectNear(badge.CanvasRect(), c.badgeInCanvas);
        EXPECT_TRUE(badge.ContainsScreenPoint(c.badge.Center()));
        // One pixel outside the lower left corner on both axes.
        EXPECT_FALSE(badge.ContainsScreenPoint(c.badge.min - glm::vec2(1.f)));
    }
    // The anchored position is what was authored, whatever the screen.
    EXPECT_EQ(badge.AnchoredPosition(), glm::vec2(-20, -30));
}

TEST_F(RectTransformTest, ParentSizeChangeReachesStretchedChildren) {
    SceneObject& root = MakeCanvas("hud").GetSceneObject();
    RectTransform& panel = MakeRect(root, "panel", At({100, 100}, {400, 200}));
    RectTransform& fill =
        MakeRect(panel.GetSceneObject(), "fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    // With anchors on opposite corners the size delta is added to the parent's size, so -20 leaves
    // a margin of 10 on each side. The panel's pivot is its bottom-left corner, so widening it
    // moves just the right edge.
    ExpectRectNear(fill.ScreenRect(), Pixels(110, 110, 490, 290));
    panel.SetSizeDelta({600, 200});
    ExpectRectNear(fill.ScreenRect(), Pixels(110, 110, 690, 290));
    EXPECT_EQ(fill.Size(), glm::vec2(580, 180));
}

TEST_F(RectTransformTest, MovesOnTheTransformAndReparentingAreAdopted) {
    SceneObject& root = MakeCanvas("hud").GetSceneObject();
    RectTransform& panel = MakeRect(root, "panel", At({100, 200}, {400, 400}));
    RectTransform& item = MakeRect(panel.GetSceneObject(), "item", At({10, 10}, {50, 50}));
    // Overlay world units are screen pixels.
    EXPECT_EQ(item.GetTransform().Position(), glm::vec3(110, 210, 0));

    item.GetTransform().SetPosition({300, 500, 0});
    // The world position less the panel's corner: 300 - 100 and 500 - 200. A move made on the
    // Transform has to be read back into the anchored position, or the next layout would undo it.
    EXPECT_EQ(item.AnchoredPosition(), glm::vec2(200, 300));
    ExpectRectNear(item.ScreenRect(), Pixels(300, 500, 350, 550));

    // Keeping the world position under a new parent keeps the element where it is on screen.
    item.GetSceneObject().SetParent(&root, true);
    ExpectRectNear(item.ScreenRect(), Pixels(300, 500, 350, 550));
    EXPECT_EQ(item.AnchoredPosition(), glm::vec2(300, 500));  // now against the canvas' bottom-left corner

    // Setting the anchored position moves the Transform at once.
    item.SetAnchoredPosition({0, 0});
    EXPECT_EQ(item.GetTransform().Position(), glm::vec3(0, 0, 0));
    // Keeping the local values keeps the anchored position: the item lands on the panel's corner.
    item.GetSceneObject().SetParent(&panel.GetSceneObject(), false);
    EXPECT_EQ(item.AnchoredPosition(), glm::vec2(0, 0));
    ExpectRectNear(item.ScreenRect(), Pixels(100, 200, 150, 250));
    // The item is anchored to the panel's bottom-left corner, which is also the panel's pivot, so
    // local and anchored positions are the same numbers here.
    item.GetTransform().SetLocalPosition({5, 6, 0});
    EXPECT_EQ(item.AnchoredPosition(), glm::vec2(5, 6));

    // A free-standing element moved under a rectangle keeping its world position stays where it was.
    SceneObject& loose = engine.CreateObject("loose");
    // Keeps its defaults: centred anchors and pivot, 100 x 100. That is why its rectangle reaches
    // 50 to each side of 700, 800.
    RectTransform& looseRect = loose.AddComponent<RectTransform>();
    loose.GetTransform().SetPosition({700, 800, 0});
    loose.SetParent(&panel.GetSceneObject(), true);
    ExpectRectNear(looseRect.ScreenRect(), Pixels(650, 750, 750, 850));
    EXPECT_EQ(looseRect.AnchoredPosition(), glm::vec2(400, 400))
        << "600, 600 from the panel's pivot, less the "
           "centre anchor at 200, 200";
}

TEST_F(RectTransformTest, CameraCanvasCoversTheViewOfItsCamera) {
    struct Case {
        const char* name;
        glm::vec3 cameraEuler;
        bool orthographic;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 0}, false},
        {"turned", {30, 90, 0}, false},
        {"orthographic", {0, -45, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine, so cameras and canvases of earlier cases do not linger.
        Engine local{std::make_unique<ManualClock>()};
        local.GetService<Screen>().SetSize(540, 960);  // half the reference: a canvas unit is half a pixel
        SceneObject& camObject = local.CreateObject("camera");
        camObject.GetTransform().SetPosition({3, 4, 5});
        camObject.GetTransform().SetRotation(EulerToQuat(c.cameraEuler));
        Camera& cam = camObject.AddComponent<Camera>();
        cam.orthographic = c.orthographic;

        SceneObject& canvasObject = local.CreateObject("canvas");
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        canvas.renderMode = RenderMode::ScreenSpaceCamera;
        canvas.worldCamera = Handle<Camera>(&cam);
        canvas.planeDistance = 35.f;
        canvasObject.AddComponent<CanvasScaler>();

        SceneObject& fullObject = local.CreateObject("full", &canvasObject);
        RectTransform& full = fullObject.AddComponent<RectTransform>();
        // Stretched to the whole canvas with no margin, so its screen rectangle is the canvas' own
        // and must match the screen exactly.
        full.SetAnchors({0, 0}, {1, 1});
        full.SetSizeDelta({0, 0});
        SceneObject& boxObject = local.CreateObject("box", &canvasObject);
        RectTransform& box = boxObject.AddComponent<RectTransform>();  // centred, 100 x 100

        ExpectRectNear(full.ScreenRect(), Pixels(0, 0, 540, 960), 0.1f);
        // The factor is 540 / 1080 = 0.5, so 100 units make 50 pixels around the centre at 270,
        // 480. The point at x 300 tested below is 5 pixels past the right edge.
        ExpectRectNear(box.ScreenRect(), Pixels(245, 455, 295, 505), 0.1f);
        EXPECT_TRUE(box.ContainsScreenPoint({270, 480}));
        EXPECT_FALSE(box.ContainsScreenPoint({300, 480}));
        // The canvas lies on the plane at planeDistance in front of the camera.
        const glm::vec3 toCentre = box.GetTransform().Position() - camObject.GetTransform().Position();
        // The dot product with the camera's forward direction is the depth along the view, which
        // holds however the camera is turned.
        EXPECT_NEAR(glm::dot(toCentre, camObject.GetTransform().Forward()), 35.f, 1e-3f);
    }
}

// The root's placement is kept between refreshes while nothing it depends on moves: every such change must
// still reach the next read.
TEST_F(RectTransformTest, CameraCanvasFollowsEveryChangeOfWhatPlacesItsRoot) {
    Engine local{std::make_unique<ManualClock>()};
    local.GetService<Screen>().SetSize(540, 960);
    // Gives the canvas a parent, so that scaling above the root can be tested as well.
    SceneObject& holder = local.CreateObject("holder");
    SceneObject& camObject = local.CreateObject("camera");
    camObject.GetTransform().SetPosition({3, 4, 5});
    Camera& cam = camObject.AddComponent<Camera>();
    SceneObject& canvasObject = local.CreateObject("canvas", &holder);
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = Handle<Camera>(&cam);
    canvas.planeDistance = 35.f;
    canvasObject.AddComponent<CanvasScaler>();
    RectTransform& root = RectTransform::Of(canvasObject);
    RectTransform& full = local.CreateObject("full", &canvasObject).AddComponent<RectTransform>();
    full.SetAnchors({0, 0}, {1, 1});
    full.SetSizeDelta({0, 0});

    // The changes add up: each step runs on the state left by those before it. The field of view
    // is changed in perspective and the orthographic size in orthographic mode, where each has an
    // effect. The steps that move, turn or scale the root directly must be overruled, because the
    // camera decides its placement.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"first read", [] {}},
        {"camera moved", [&] { camObject.GetTransform().SetPosition({-7, 2, 11}); }},
        {"camera turned", [&] { camObject.GetTransform().SetRotation(EulerToQuat({20, -60, 10})); }},
        {"field of view", [&] { cam.fieldOfView = 35.f; }},
        {"orthographic", [&] { cam.orthographic = true; }},
        {"orthographic size", [&] { cam.orthographicSize = 12.f; }},
        {"perspective again", [&] { cam.orthographic = false; }},
        {"plane distance", [&] { canvas.planeDistance = 80.f; }},
        {"screen size", [&] { local.GetService<Screen>().SetSize(1080, 1200); }},
        {"camera viewport", [&] { cam.viewport = {0.25f, 0.f, 0.5f, 1.f}; }},
        {"parent scaled", [&] { holder.GetTransform().SetLocalScale({2.5f, 2.5f, 2.5f}); }},
        {"root moved on its Transform", [&] { canvasObject.GetTransform().SetPosition({100, 100, 100}); }},
        {"root turned on its Transform", [&] { canvasObject.GetTransform().SetRotation(EulerToQuat({0, 45, 0})); }},
        {"root scaled on its Transform", [&] { canvasObject.GetTransform().SetLocalScale({9, 9, 9}); }},
        {"root pivot", [&] { root.SetPivot({0.f, 1.f}); }},
    };
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        // No frame is stepped after the change, so the reads below have to notice it by
        // themselves.
        change();
        const glm::vec4 view = cam.PixelRect();
        // PixelRect holds x, y, width and height, while Pixels wants corners. With the viewport
        // step on a 1080 x 1200 screen, x starts at 270 and the width is 540, so the canvas must
        // span 270 to 810.
        ExpectRectNear(full.ScreenRect(), Pixels(view.x, view.y, view.x + view.z, view.y + view.w), 0.1f);
        // A corner lies at planeDistance only if the canvas is not tilted against the view, so
        // this checks more than the centre would.
        const glm::vec3 toCorner = full.GetWorldCorners()[0] - camObject.GetTransform().Position();
        EXPECT_NEAR(glm::dot(toCorner, camObject.GetTransform().Forward()), canvas.planeDistance, 1e-2f);
        EXPECT_NEAR(glm::dot(canvasObject.GetTransform().Forward(), camObject.GetTransform().Forward()), 1.f, 1e-4f);
    }
}

TEST_F(RectTransformTest, WorldCanvasIsPlacedByItsTransformAndHitThroughTheCamera) {
    SceneObject& camObject = engine.CreateObject("camera");
    Camera& cam = camObject.AddComponent<Camera>();
    cam.isMain = true;

    Canvas& canvas = MakeCanvas("sign", 0, RenderMode::WorldSpace);
    RectTransform& root = RectTransform::Of(canvas.GetSceneObject());
    // In world space the root keeps its own size, here 2 x 1 world units, and is not fitted to the
    // screen.
    root.SetSizeDelta({2, 1});
    canvas.GetTransform().SetPosition({0, 0, 10});

    // 60 degree vertical view: at 10 units half the screen height (960 px) spans 10 * tan(30 deg) units.
    const float pxPerUnit = 960.f / (10.f * std::tan(glm::radians(30.f)));
    // One unit is about 166.3 pixels here, so the rectangle reaches that far left and right of the
    // screen centre and half as far up and down.
    ExpectRectNear(root.ScreenRect(),
                   Pixels(540 - pxPerUnit, 960 - 0.5f * pxPerUnit, 540 + pxPerUnit, 960 + 0.5f * pxPerUnit),
                   0.1f);
    glm::vec2 local;
    glm::vec3 world;
    // ASSERT stops on a miss, because the two output vectors hold no values until the call fills
    // them. The point is half a unit right of the centre, where the pivot is, so the local x must
    // be 0.5.
    ASSERT_TRUE(root.ScreenPointToLocal({540 + 0.5f * pxPerUnit, 960}, local, &world));
    EXPECT_NEAR(local.x, 0.5f, 1e-4f);
    EXPECT_NEAR(world.z, 10.f, 1e-4f);

    // Behind the camera nothing is hit and nothing is on screen.
    camObject.GetTransform().SetRotation(EulerToQuat({0, 180, 0}));
    EXPECT_FALSE(root.ContainsScreenPoint({540, 960}));
    // Off-screen is reported as a rectangle of zero width; projecting points behind the camera as
    // usual would give a mirrored one.
    EXPECT_EQ(root.ScreenRect().Width(), 0.f);
}
