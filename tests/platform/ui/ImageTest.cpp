/*
 * Checks how an image's type, fill method, direction and amount decide the part that is drawn. One
 * image is reconfigured for each row of a table, then its filled rectangle and fill angle are
 * compared with the expected ones.
 */
#include "UiTestScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using namespace platform::test;

using ImageTest = UiScene;

TEST_F(ImageTest, FillAmountCropsTheDrawnPart) {
    // 200 x 100 with its pivot at the bottom-left corner: local rectangle (0, 0) - (200, 100).
    Image& image = MakeImage(MakeCanvas("hud").GetSceneObject(), "fill", At({0, 0}, {200, 100}));
    struct Case {
        Image::Type type;
        Image::FillMethod method;
        bool reversed;
        float amount;
        UiRect drawn;
        float angle;
    };
    using T = Image::Type;
    using M = Image::FillMethod;
    // Straight fills shrink the rectangle and leave the angle at 360: 0.25 of 200 is 50 wide, and
    // reversed it keeps the far end, 150 to 200. A radial fill keeps the whole rectangle and
    // shrinks the angle, 0.25 * 360 = 90. SlicedFilled has no radial form, so Radial360 crops it
    // like a horizontal fill.
    const Case cases[] = {
        {T::Simple, M::Horizontal, false, 0.25f, {{0, 0}, {200, 100}}, 360},  // no fill on a simple image
        {T::Filled, M::Horizontal, false, 0.25f, {{0, 0}, {50, 100}}, 360},
        {T::Filled, M::Horizontal, true, 0.25f, {{150, 0}, {200, 100}}, 360},
        {T::Filled, M::Vertical, false, 0.5f, {{0, 0}, {200, 50}}, 360},
        {T::Filled, M::Vertical, true, 0.5f, {{0, 50}, {200, 100}}, 360},
        {T::Filled, M::Radial360, false, 0.25f, {{0, 0}, {200, 100}}, 90},
        {T::SlicedFilled, M::Horizontal, false, 0.75f, {{0, 0}, {150, 100}}, 360},
        {T::SlicedFilled, M::Radial360, false, 0.75f, {{0, 0}, {150, 100}}, 360},
        {T::Filled, M::Horizontal, false, 1.5f, {{0, 0}, {200, 100}}, 360},  // clamped to 1
        {T::Filled, M::Horizontal, false, -1.f, {{0, 0}, {0, 100}}, 360},    // clamped to 0
        {T::Filled, M::Horizontal, false, std::nanf(""), {{0, 0}, {0, 100}}, 360},
    };
    for (const Case& c : cases) {
        // The image is shared, so each row sets all four properties; one left out would carry over
        // from the row before.
        image.type = c.type;
        image.fillMethod = c.method;
        image.fillReversed = c.reversed;
        image.SetFillAmount(c.amount);
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " method "
                                        << static_cast<int>(c.method) << " amount " << c.amount);
        // These two also reject a stored NaN, since comparisons with NaN are false. The NaN row
        // must come out as 0, like the negative one.
        EXPECT_GE(image.FillAmount(), 0.f);
        EXPECT_LE(image.FillAmount(), 1.f);
        const UiRect drawn = image.FilledRect();
        EXPECT_EQ(drawn.min, c.drawn.min);
        EXPECT_EQ(drawn.max, c.drawn.max);
        EXPECT_FLOAT_EQ(image.FillAngleDegrees(), c.angle);
    }
}
