#include "platform/render/VectorImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <utility>
#include <vector>

namespace platform {
namespace {

struct Px {
    int r, g, b, a;
};

// Pixel (x, y) of a raster with rows from the top.
Px At(const std::vector<std::uint8_t>& p, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

TEST(VectorImage_Rasterise, ShapesFillTheirInsideWithSoftEdgesAndLeaveTheRestClear) {
    VectorImage img(10, 10);
    img.Circle({5, 5}, 4.125f, {1, 0, 0, 1});
    const auto p = img.Rasterise(40, 40);
    EXPECT_EQ(At(p, 40, 20, 20).r, 255);
    EXPECT_EQ(At(p, 40, 20, 20).a, 255);
    EXPECT_EQ(At(p, 40, 1, 1).a, 0) << "outside the circle";
    // The radius is 16.5 pixels: the pixel whose centre lies on the edge is half covered.
    const int edge = At(p, 40, 20 + 16, 20).a;
    EXPECT_GT(edge, 40);
    EXPECT_LT(edge, 215);
}

TEST(VectorImage_Rasterise, LaterShapesPaintOverEarlierOnesAndOutlinesRingTheirShape) {
    VectorImage img(20, 20);
    img.RoundedRect({0, 0}, {20, 20}, 0, {0, 0, 1, 1});
    auto& dot = img.Circle({10, 10}, 5, {0, 1, 0, 1});
    dot.outlineWidth = 2;
    dot.outlineColor = {1, 1, 1, 1};
    const auto p = img.Rasterise(20, 20);
    EXPECT_EQ(At(p, 20, 10, 10).g, 255);
    EXPECT_EQ(At(p, 20, 10, 10).b, 0);
    const Px ring = At(p, 20, 10, 3);  // 6.5 units from the centre: inside the outline
    EXPECT_GT(ring.r, 240);
    EXPECT_GT(ring.b, 240);
    EXPECT_EQ(At(p, 20, 1, 1).b, 255) << "the background square outside the ring";
}

TEST(VectorImage_Rasterise, PolygonsFollowTheirCornersAndGradientsRunAlongTheirAxis) {
    // An L: the notch at the top right stays clear.
    VectorImage img(10, 10);
    auto& l = img.Polygon({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, {1, 1, 1, 1});
    l.paint = VectorImage::Gradient({1, 0, 0, 1}, {0, 0}, {0, 0, 1, 1}, {0, 10});
    const auto p = img.Rasterise(10, 10);
    EXPECT_EQ(At(p, 10, 8, 2).a, 0) << "the notch";
    const Px top = At(p, 10, 1, 0), bottom = At(p, 10, 1, 9);
    EXPECT_GT(top.b, 200);
    EXPECT_LT(top.r, 60);
    EXPECT_GT(bottom.r, 200);
    EXPECT_LT(bottom.b, 60);
    EXPECT_EQ(At(p, 10, 8, 8).a, 255) << "the foot of the L";
}

// Distances measured once per block where a block is wholly inside or outside a shape give the very pixels
// of measuring every pixel: every kind of shape, outlines, soft edges, gradients, a polygon that crosses
// itself, shapes that leave the box, at sizes that scale the two axes differently.
TEST(VectorImage_Rasterise, BlockSamplingGivesTheSamePixelsAsMeasuringEveryPixel) {
    VectorImage img(40, 30);
    img.RoundedRect({-5, -5}, {45, 35}, 6, {0.2f, 0.3f, 0.9f, 1});
    auto& disc = img.Circle({12, 15}, 9, {1, 0.8f, 0, 1});
    disc.outlineWidth = 1.5f;
    disc.outlineColor = {0, 0, 0, 0.7f};
    disc.paint = VectorImage::Gradient({1, 0, 0, 1}, {3, 6}, {0, 1, 0, 0.5f}, {21, 24});
    img.Ellipse({30, 10}, {8, 4}, {1, 1, 1, 0.8f}).blur = 2;
    auto& shadow = img.RoundedRect({20, 18}, {38, 28}, 3, {0, 0, 0, 0.4f});
    shadow.blur = 3;
    img.Polygon({{2, 2}, {38, 28}, {38, 2}, {2, 28}}, {0.5f, 0, 0.5f, 0.6f});  // a bow tie: crosses itself
    auto& line = img.Stroke({{5, 25}, {20, 5}, {35, 25}}, 2.5f, {1, 1, 1, 1}, true);
    line.outlineWidth = 0.75f;
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{40, 30}, {123, 61}, {17, 90}, {256, 192}}) {
        EXPECT_EQ(img.Rasterise(w, h), img.Rasterise(w, h, VectorImage::Sampling::EveryPixel)) << w << " x " << h;
    }
}

// The nearest edge of a polygon or a stroke, to the last bit the length of the offset to the nearest point of
// each segment in turn (the rasteriser relies on it: block and pixel distances must agree exactly).
TEST(VectorImage_Distance, PolygonsAndStrokesMeasureTheNearestSegmentExactly) {
    // A stroke also measures its first point on its own (a stroke of one point is a dot).
    auto nearest = [](const std::vector<glm::vec2>& v, glm::vec2 p, bool closed, bool stroke = true) {
        float d = stroke ? glm::length(p - v.front()) : std::numeric_limits<float>::max();
        for (std::size_t i = 0; i + 1 < v.size() + (closed ? 1 : 0); ++i) {
            const glm::vec2 a = v[i], ab = v[(i + 1) % v.size()] - a;
            const float len2 = glm::dot(ab, ab);
            const float t = len2 > 0.f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
            d = std::min(d, glm::length(p - (a + ab * t)));
        }
        return d;
    };
    VectorImage img;
    // Copies: each shape added may move the ones before it.
    const VectorImage::Shape bowTie = img.Polygon({{2, 2}, {38, 28}, {38, 2}, {2, 28}}, {1, 1, 1, 1});
    const VectorImage::Shape open = img.Stroke({{5, 25}, {20, 5}, {20, 5}, {35, 25.3f}}, 2.5f, {1, 1, 1, 1});
    const VectorImage::Shape ring = img.Stroke({{5, 25}, {20, 5}, {35, 25}}, 1.f, {1, 1, 1, 1}, true);
    for (float y = -3.1f; y < 33.f; y += 0.37f) {
        for (float x = -2.9f; x < 43.f; x += 0.41f) {
            const glm::vec2 p(x, y);
            EXPECT_EQ(std::abs(VectorImage::Distance(bowTie, p)), nearest(bowTie.points, p, true, false)) << x << ", " << y;
            EXPECT_EQ(VectorImage::Distance(open, p), nearest(open.points, p, false) - 1.25f) << x << ", " << y;
            EXPECT_EQ(VectorImage::Distance(ring, p), nearest(ring.points, p, true) - 0.5f) << x << ", " << y;
        }
    }
}

// Channels round as std::lround rounds them, to the last float: pictures keep their bytes. Every float within
// a few thousand steps of each rounding boundary (where a cheaper rounding would slip), a sweep over the rest
// of [0, 1], and values outside it.
TEST(VectorImage_ToByte, RoundsEveryChannelAsLroundDoes) {
    auto reference = [](float x) { return static_cast<std::uint8_t>(std::lround(glm::clamp(x, 0.f, 1.f) * 255.f)); };
    for (int k = 0; k < 255; ++k) {
        float x = (static_cast<float>(k) + 0.5f) / 255.f;
        for (int i = 0; i < 2048; ++i) x = std::nextafter(x, 0.f);
        for (int i = 0; i < 4096; ++i, x = std::nextafter(x, 1.f)) {
            ASSERT_EQ(VectorImage::ToByte(x), reference(x)) << "boundary " << k << ", x = " << x;
        }
    }
    for (float x = 0.f; x <= 1.f; x += 1.f / 65536.f / 3.f) ASSERT_EQ(VectorImage::ToByte(x), reference(x)) << x;
    for (float x : {-1e30f, -1.f, -0.f, std::numeric_limits<float>::denorm_min(), 1.f, 1.0000001f, 2.f, 1e30f}) {
        EXPECT_EQ(VectorImage::ToByte(x), reference(x)) << x;
    }
}

TEST(VectorImage_Append, CopiesShapesScaledAndMoved) {
    VectorImage part(10, 10);
    part.Circle({5, 5}, 5, {1, 0, 0, 1});
    VectorImage img(20, 20);
    img.Append(part, {10, 10}, 1.f);
    const auto p = img.Rasterise(20, 20);
    EXPECT_EQ(At(p, 20, 15, 5).a, 255) << "the copy in the top right quarter";
    EXPECT_EQ(At(p, 20, 5, 15).a, 0);
}

}  // namespace
}  // namespace platform
