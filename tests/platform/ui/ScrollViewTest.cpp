/*
 * Drives a horizontal scroll view with hand-made pointer events and engine frames, and checks
 * where the content ends up. The offset runs from 0 at the left end down to minus the scroll range
 * at the right end, while the normalized position runs from 0 to 1 over the same way. A drag sets
 * the offset directly; after the release the engine's frames carry the glide on. The last test
 * covers the offset that brings an item into view.
 */
#include "UiTestScene.h"

#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace {

PointerEventData Finger(float x) {
    PointerEventData e;
    e.position = {x, 200.f};
    return e;
}

}  // namespace

// A 500 wide viewport at x = 100 holding content 1500 wide: 1000 units of scrolling.
class ScrollViewTest : public UiScene {
protected:
    // Members are initialised in the order they are declared, so the scroll view has to come last:
    // MakeScroll uses both rectangles.
    SceneObject& root = MakeCanvas("hud").GetSceneObject();
    RectTransform& viewport = MakeRect(root, "viewport", At({100, 100}, {500, 200}));
    RectTransform& content = MakeRect(viewport.GetSceneObject(), "content", At({0, 0}, {1500, 200}));
    ScrollView& scroll = MakeScroll();

    ScrollView& MakeScroll() {
        viewport.GetSceneObject().AddComponent<RectMask>();
        ScrollView& s = viewport.GetSceneObject().AddComponent<ScrollView>();
        s.content = Handle<RectTransform>(&content);
        return s;
    }
    // Equals 100 plus the offset: 100 at rest, -150 at offset -250.
    float ContentLeft() const { return content.ScreenRect().min.x; }
    // A drag of `frames` frames moving the finger by `step` pixels each, released in the last one.
    void DragFrames(float startX, float step, int frames) {
        // A frame follows each move, so engine time passes between moves. The release repeats the
        // last position and adds no travel of its own.
        scroll.OnBeginDrag(Finger(startX));
        for (int i = 1; i <= frames; ++i) {
            scroll.OnDrag(Finger(startX + step * static_cast<float>(i)));
            engine.Step(1.0 / 60.0);
        }
        scroll.OnEndDrag(Finger(startX + step * static_cast<float>(frames)));
    }
};

TEST_F(ScrollViewTest, NormalizedPositionIsClampedAndPlacesTheContent) {
    struct Case {
        float set;
        float normalized;
        float contentLeft;
    };
    // The left edge lands at 100 - 1000 * position after clamping: 0.25 gives -150, and 1.7
    // becomes 1 and gives -900.
    const Case cases[] = {
        {-0.5f, 0.f, 100.f}, {0.25f, 0.25f, -150.f}, {1.7f, 1.f, -900.f}, {0.f, 0.f, 100.f}};
    EXPECT_FLOAT_EQ(scroll.ScrollRange(), 1000.f);
    for (const Case& c : cases) {
        scroll.SetNormalizedPosition(c.set);
        EXPECT_FLOAT_EQ(scroll.NormalizedPosition(), c.normalized) << "set " << c.set;
        EXPECT_NEAR(ContentLeft(), c.contentLeft, 1e-3f) << "set " << c.set;
    }
}

TEST_F(ScrollViewTest, DragFollowsTheFingerAndStopsAtBothEnds) {
    scroll.OnBeginDrag(Finger(400));
    // 300 to the left out of a range of 1000 is 0.3.
    scroll.OnDrag(Finger(100));
    EXPECT_NEAR(scroll.NormalizedPosition(), 0.3f, 1e-5f);
    EXPECT_NEAR(ContentLeft(), -200.f, 1e-3f);
    // Now 300 to the right of where the drag began, which would be offset +300 without the stop at
    // 0.
    scroll.OnDrag(Finger(700));
    EXPECT_EQ(scroll.NormalizedPosition(), 0.f) << "cannot pull the content past its left end";
    EXPECT_NEAR(ContentLeft(), 100.f, 1e-3f);
    scroll.OnDrag(Finger(-5000));
    EXPECT_EQ(scroll.NormalizedPosition(), 1.f);
    EXPECT_NEAR(ContentLeft(), -900.f, 1e-3f);
    scroll.OnEndDrag(Finger(-5000));
    EXPECT_FALSE(scroll.IsDragging());
}

TEST_F(ScrollViewTest, ReleasedDragGlidesSlowerAndSlowerThenStops) {
    // Released 50 units in, far from the right end, so the glide dies out by itself instead of
    // being stopped by the range.
    DragFrames(500, -10, 5);
    const float released = scroll.Offset();
    EXPECT_LT(scroll.Velocity(), 0.f);
    float lastOffset = released;
    // Velocity has the sign of the offset's change, negative here, so it is negated to compare
    // speeds.
    float lastSpeed = -scroll.Velocity();
    engine.Step(1.0 / 60.0);
    EXPECT_LT(scroll.Offset(), released) << "the content keeps moving after the release";
    // The cap of 600 frames, ten seconds, makes a glide that never ends fail the check below
    // instead of hanging.
    for (int i = 0; i < 600 && scroll.Velocity() != 0.f; ++i) {
        EXPECT_LE(-scroll.Velocity(), lastSpeed);
        lastSpeed = -scroll.Velocity();
        // Read before the step, so the frame that brings the speed to zero must leave the offset
        // unchanged too.
        lastOffset = scroll.Offset();
        engine.Step(1.0 / 60.0);
    }
    EXPECT_EQ(scroll.Velocity(), 0.f);
    engine.Step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(scroll.Offset(), lastOffset) << "stopped";
    EXPECT_GT(scroll.NormalizedPosition(), 0.f);
    EXPECT_LT(scroll.NormalizedPosition(), 1.f);
}

TEST_F(ScrollViewTest, FastGlideEndsExactlyAtTheEnd) {
    // Three moves of 150 leave the offset at -450, with 550 still to glide.
    DragFrames(600, -150, 3);
    engine.StepSeconds(3.0, 1.0 / 60.0);
    EXPECT_EQ(scroll.NormalizedPosition(), 1.f);
    EXPECT_EQ(scroll.Velocity(), 0.f);
    EXPECT_NEAR(ContentLeft(), -900.f, 1e-3f);
}

TEST_F(ScrollViewTest, WithoutInertiaTheContentStopsWithTheFinger) {
    scroll.inertia = false;
    DragFrames(500, -10, 5);
    const float released = scroll.Offset();
    engine.StepFrames(10, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(scroll.Offset(), released);
    EXPECT_NEAR(released, -50.f, 1e-3f);
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotScroll) {
    content.SetSizeDelta({300, 200});
    // Content 300 wide in a viewport of 500 gives a range of 0, not -200.
    EXPECT_EQ(scroll.ScrollRange(), 0.f);
    DragFrames(500, -40, 5);
    engine.StepFrames(10, 1.0 / 60.0);
    EXPECT_EQ(scroll.NormalizedPosition(), 0.f);
    EXPECT_NEAR(ContentLeft(), 100.f, 1e-3f);
}

TEST_F(ScrollViewTest, OffsetShowingMovesTheContentLeastToShowAnItem) {
    struct Case {
        float itemLeft;  // in the content
        float itemWidth;
        float from;  // offset before
        float showing;
    };
    // In the first row the item ends at 1300, and 1300 - 500 gives offset -800. In the fourth it
    // ends at 1550, which would need -1050, but the range stops at -1000.
    const Case cases[] = {
        {1200.f, 100.f, 0.f, -800.f},      // past the right edge: its right edge meets the viewport's
        {1200.f, 100.f, -1000.f, -1000.f},  // already in view: no move
        {50.f, 100.f, -1000.f, -50.f},      // past the left edge: its left edge meets the viewport's
        {1450.f, 100.f, 0.f, -1000.f},      // beyond the content's end: as far as the range goes
        {100.f, 700.f, -500.f, -100.f},     // wider than the viewport: its left edge shows
    };
    for (const Case& c : cases) {
        RectTransform& item = MakeRect(content.GetSceneObject(), "item", At({c.itemLeft, 0}, {c.itemWidth, 100}));
        scroll.SetOffset(c.from);
        ASSERT_FLOAT_EQ(scroll.Offset(), c.from);
        EXPECT_NEAR(scroll.OffsetShowing(item), c.showing, 1e-3f) << "item at " << c.itemLeft << " from " << c.from;
        // The returned offset is already within the range, so setting it must not change it.
        scroll.SetOffset(scroll.OffsetShowing(item));
        EXPECT_NEAR(scroll.Offset(), c.showing, 1e-3f);
        // Keeps the items of earlier cases inactive while later ones are measured.
        item.GetSceneObject().SetActive(false);
    }
}
