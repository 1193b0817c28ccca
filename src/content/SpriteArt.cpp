/*
 * Paints the game's sprites in code as vector pictures and registers them, with their tags and
 * text styles, in the engine. Small helpers make point lists or finish a shape in place; picture
 * functions stack shapes with them; Painters maps sprite names to those functions. Install walks
 * the sprite table, asks Draw for each name's picture, falls back to a plain badge when there is
 * none, picks a pixel density and adds the result to the atlas. Coordinates have y pointing up,
 * and shapes added later cover earlier ones, so the order of calls inside a picture is part of the
 * drawing.
 */
#include "content/SpriteArt.h"

#include "platform/core/Engine.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextStyleTable.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Agrimo {

namespace {

using platform::VectorImage;
using Shape = VectorImage::Shape;
using V = glm::vec2;
using C = glm::vec4;

// Takes 0xRRGGBB, with opacity given apart; bits above the lowest 24 are ignored. 0x4a2c17 becomes
// about (0.29, 0.17, 0.09). Being constexpr, it lets the palette below be compile-time constants.
constexpr C Hex(std::uint32_t rgb, float a = 1.f) {
    return {float((rgb >> 16) & 0xFFu) / 255.f, float((rgb >> 8) & 0xFFu) / 255.f, float(rgb & 0xFFu) / 255.f, a};
}

// One warm palette for every picture: dark brown outlines, cream paper, grass greens, sunny golds.
constexpr C kInk = Hex(0x4a2c17);
constexpr C kWhite{1.f, 1.f, 1.f, 1.f};
constexpr C kShine{1.f, 1.f, 1.f, 0.45f};
constexpr C kShadow{0.f, 0.f, 0.f, 0.22f};
constexpr C kGreenLight = Hex(0x9ee35e), kGreen = Hex(0x5cb82f), kGreenDeep = Hex(0x2f6e16);
constexpr C kGold = Hex(0xffd23f), kGoldLight = Hex(0xfff09a), kGoldDark = Hex(0xe59a12), kGoldDeep = Hex(0xb86e0a);
constexpr C kRed = Hex(0xff6b5b), kRedDark = Hex(0xd42a22);
constexpr C kBlue = Hex(0x6cc6ff), kBlueDark = Hex(0x2f86d6);
constexpr C kBrown = Hex(0xb5763c), kBrownDark = Hex(0x7a4620);
constexpr C kSkin = Hex(0xffdcbc), kSkinDark = Hex(0xf2b48a);
constexpr C kGrass = Hex(0x8fd65a), kGrassDark = Hex(0x58a832);
constexpr C kDirt = Hex(0xc98a4f), kDirtDark = Hex(0x8e5a2c);
constexpr float kOutline = 3.5f;

// Edits the shape it is given and returns it, so calls nest: Ink(Shade(img.Circle(...))). The
// callers here finish with the reference before they add another shape to the image, and none
// keeps it.
Shape& Ink(Shape& s, float width = kOutline, const C& color = kInk) {
    s.outlineWidth = width;
    s.outlineColor = color;
    return s;
}

// A vertical gradient from `bottom` at y0 to `top` at y1.
Shape& Shade(Shape& s, const C& top, const C& bottom, float y0, float y1) {
    // The paint is replaced whole, whatever colour the shape was created with. y0 and y1 are
    // picture coordinates, not fractions of the shape, so when a shape is moved or resized its
    // shading range has to follow: the jar's body spans 9 to 70, and so does its gradient.
    s.paint = VectorImage::Gradient(bottom, {0.f, y0}, top, {0.f, y1});
    return s;
}

// The unit circle in n steps, worked out once for each n: the pictures draw hundreds of ellipses of a few
// step counts, and the start pays for every sine.
const std::vector<V>& UnitCircle(int n) {
    // Map entries stay where they are when others are added, so a reference handed out for one n
    // remains valid after a circle with another n is made.
    static std::map<int, std::vector<V>> circles;
    auto [it, added] = circles.try_emplace(n);
    if (added) {
        // Stops before n, so the first point is not repeated at the end. A count of zero or less
        // leaves an empty list.
        for (int i = 0; i < n; ++i) {
            const float t = 6.2831853f * float(i) / float(n);
            it->second.emplace_back(std::cos(t), std::sin(t));
        }
    }
    return it->second;
}

std::vector<V> EllipsePoints(V c, V r, float degrees = 0.f, int n = 28) {
    std::vector<V> p;
    // The clamp keeps a negative n from turning into an enormous size in the unsigned cast.
    p.reserve(static_cast<std::size_t>(std::max(n, 0)));
    const float a = glm::radians(degrees), ca = std::cos(a), sa = std::sin(a);
    for (const V& u : UnitCircle(n)) {
        // Scaled first and turned second, so `degrees` rotates the finished ellipse about its
        // centre. With r = (10, 5) and 90 degrees, the point (1, 0) becomes (10, 0) and then (0,
        // 10).
        const V q(u.x * r.x, u.y * r.y);
        p.push_back(c + V(q.x * ca - q.y * sa, q.x * sa + q.y * ca));
    }
    return p;
}

// A leaf or a grain: an ellipse `length` long along `degrees`.
Shape& Leaf(VectorImage& img, V c, float length, float width, float degrees, const C& color) {
    // Length and width are full extents, halved here into the radii that EllipsePoints expects.
    return img.Polygon(EllipsePoints(c, {length * 0.5f, width * 0.5f}, degrees), color);
}

std::vector<V> StarPoints(V c, float outer, float inner, int points = 5) {
    std::vector<V> p;
    // Tips and dents alternate, starting with a tip straight up at 90 degrees. Five points give
    // ten vertices 36 degrees apart: a tip at 90, a dent at 126, a tip at 162.
    for (int i = 0; i < points * 2; ++i) {
        const float t = glm::radians(90.f + 180.f * float(i) / float(points));
        p.push_back(c + V(std::cos(t), std::sin(t)) * (i % 2 ? inner : outer));
    }
    return p;
}

std::vector<V> ArcPoints(V c, float r, float from, float to, int n = 24) {
    std::vector<V> p;
    // Both ends are included, so n steps give n + 1 points. If `to` is less than `from` the arc
    // runs clockwise, and a sweep of 0 to 360 ends on its starting point, which closes a ring
    // drawn as a stroke.
    for (int i = 0; i <= n; ++i) {
        const float t = glm::radians(from + (to - from) * float(i) / float(n));
        p.push_back(c + V(std::cos(t), std::sin(t)) * r);
    }
    return p;
}

void Highlight(VectorImage& img, V c, V r, float degrees = -30.f) {
    // Here `r` holds radii, unlike Leaf's full sizes, hence the doubling.
    Leaf(img, c, r.x * 2.f, r.y * 2.f, degrees, kShine);
}

void GroundShadow(VectorImage& img, V c, float halfWidth) {
    // A flat ellipse, its height a fifth of its width. Pictures call this before their other
    // shapes so that the body lies over the shadow.
    img.Ellipse(c, {halfWidth, halfWidth * 0.2f}, kShadow).blur = 4.f;
}

void Sparkle(VectorImage& img, V c, float size) {
    Ink(img.Polygon(StarPoints(c, size, size * 0.3f, 4), kWhite), 1.5f, kGoldDark);
}

// --- Money, experience and levels

VectorImage Coin() {
    VectorImage img;
    Ink(Shade(img.Circle({50, 50}, 43, kGold), kGoldLight, kGoldDark, 8, 92), 4.f);
    // The face swaps the rim's shading, dark at the top and lighter below, which makes it look
    // sunk into the coin.
    Shade(img.Circle({50, 50}, 32, kGold), kGoldDark, kGold, 18, 82);
    img.Stroke(ArcPoints({50, 50}, 32, 0, 360, 40), 3.f, kGoldDeep);
    // The dollar sign: two half turns and a bar.
    std::vector<V> s = ArcPoints({50, 58.5f}, 8.5f, 20, 270, 14);
    // The upper arc ends at 270 degrees on (50, 50), and the lower one starts at 90 degrees on the
    // same point, so the two join into one S. Moving either centre or radius alone breaks the
    // join.
    for (const V& p : ArcPoints({50, 41.5f}, 8.5f, 90, -160, 14)) s.push_back(p);
    img.Stroke({{50, 28}, {50, 72}}, 4.5f, kGoldDeep);
    img.Stroke(std::move(s), 6.f, kGoldDeep);
    Highlight(img, {34, 68}, {10, 5}, 35.f);
    return img;
}

VectorImage Star(const C& light, const C& mid, const C& dark) {
    VectorImage img;
    // The wide brown line goes down first and the body then covers its inner half, leaving about
    // 4.5 units outside. The thin line in the middle colour takes about one more, so the visible
    // edge comes close to kOutline.
    img.Stroke(StarPoints({50, 48}, 46, 22), 9.f, kInk, true);
    Shade(img.Polygon(StarPoints({50, 48}, 46, 22), mid), light, dark, 6, 94);
    img.Stroke(StarPoints({50, 48}, 46, 22), 2.f, mid, true);
    Highlight(img, {38, 62}, {9, 4}, 40.f);
    return img;
}

// --- Resources

VectorImage Jar(const C& glassTop, const C& glassBottom, const C& lidTop, const C& lidBottom) {
    // The shared base of the jar pictures; the callers draw their label and trimmings on the image
    // it returns. The lid starts at 67, below the body's top at 70, so that no gap opens between
    // them.
    VectorImage img;
    GroundShadow(img, {50, 9}, 34);
    Ink(Shade(img.RoundedRect({18, 9}, {82, 70}, 18, glassTop), glassTop, glassBottom, 9, 70));
    Ink(Shade(img.RoundedRect({24, 67}, {76, 84}, 6, lidTop), lidTop, lidBottom, 67, 84));
    Highlight(img, {31, 46}, {4, 12}, 80.f);
    return img;
}

VectorImage Honey() {
    VectorImage img = Jar(Hex(0xffc233), Hex(0xe8860c), kBrown, kBrownDark);
    Ink(img.Ellipse({52, 38}, {19, 14}, Hex(0xfff4dc)), 2.5f);
    // An ellipse of only six steps is a hexagon, which makes the honeycomb cell on the label.
    Ink(img.Polygon(EllipsePoints({52, 38}, {8, 8}, 0, 6), kGold), 2.f);
    // A drip over the lid's edge.
    Ink(img.RoundedRect({60, 58}, {68, 72}, 4, Hex(0xffb020)), 2.f);
    return img;
}

VectorImage RoyalJelly() {
    VectorImage img = Jar(Hex(0xfffaf0), Hex(0xf1d9a6), Hex(0xb57be6), Hex(0x7a3fb0));
    Ink(img.Ellipse({50, 36}, {18, 12}, Hex(0xfff7c9)), 2.5f);
    // Five upper points, alternating tips and dips, form a crown whose base at 80 overlaps the
    // lid's upper edge at 84.
    Ink(Shade(img.Polygon({{32, 80}, {32, 96}, {41, 88}, {50, 99}, {59, 88}, {68, 96}, {68, 80}}, kGold), kGoldLight,
              kGoldDark, 80, 99), 3.f);
    return img;
}

VectorImage Wheat(const C& grainTop, const C& grainBottom, bool golden) {
    VectorImage img;
    GroundShadow(img, {50, 8}, 26);
    struct Stalk {
        V base, top;
    };
    const Stalk stalks[] = {{{46, 8}, {26, 62}}, {{54, 8}, {74, 62}}, {{50, 8}, {50, 70}}};
    // The stalks are drawn in a loop of their own before any grain, so that no stalk crosses the
    // grains of its neighbours.
    for (const Stalk& s : stalks) Ink(img.Stroke({s.base, s.top}, 4.5f, Hex(0xd9a62e)), 2.f);
    for (const Stalk& s : stalks) {
        // The direction comes from normalising top minus base, so a stalk's two ends must differ.
        const V dir = glm::normalize(s.top - s.base);
        const float angle = glm::degrees(std::atan2(dir.y, dir.x));
        for (int i = 0; i < 4; ++i) {
            // Pairs of grains step down from the tip, 7.5 units apart. On the middle stalk they
            // sit at heights 70, 62.5, 55 and 47.5, five units to either side, with the right one
            // at 62 degrees and the left one at 118, so both lean outwards.
            const V at = s.top - dir * (float(i) * 7.5f);
            const V side(-dir.y * 5.f, dir.x * 5.f);
            for (float sign : {-1.f, 1.f}) {
                Ink(Shade(Leaf(img, at + side * sign, 15, 8, angle + sign * 28.f, grainTop), grainTop, grainBottom,
                          at.y - 8, at.y + 8),
                    2.f);
            }
        }
        // One more grain, in line with the stalk, caps the tip between the topmost pair.
        Ink(Shade(Leaf(img, s.top + dir * 6.f, 15, 8, angle, grainTop), grainTop, grainBottom, s.top.y - 2, s.top.y + 12),
            2.f);
    }
    // The band comes after the grains and stalks because it has to lie across them.
    Ink(img.RoundedRect({40, 20}, {60, 28}, 3, Hex(0xc0392b)), 2.f);
    if (golden) {
        Sparkle(img, {82, 84}, 10);
        Sparkle(img, {16, 80}, 7);
    }
    return img;
}

std::vector<V> EggPoints(V c, V r) {
    std::vector<V> p;
    for (int i = 0; i < 36; ++i) {
        const float t = 6.2831853f * float(i) / 36.f;
        // The factor narrows the upper half and widens the lower one, since t = 0 is the top. With
        // r.x = 31, the half width is about 19.4 at 45 degrees but 24.4 at 135 degrees; at the
        // middle it is exactly 31.
        const float narrow = 1.f - 0.16f * std::cos(t);
        p.push_back(c + V(std::sin(t) * r.x * narrow, std::cos(t) * r.y));
    }
    return p;
}

VectorImage Egg(const C& top, const C& bottom, bool golden) {
    VectorImage img;
    GroundShadow(img, {50, 8}, 28);
    Ink(Shade(img.Polygon(EggPoints({50, 50}, {31, 42}), top), top, bottom, 8, 92), 4.f);
    Highlight(img, {38, 66}, {6, 11}, -25.f);
    if (golden) {
        Sparkle(img, {80, 82}, 10);
        Sparkle(img, {20, 30}, 7);
    }
    return img;
}

VectorImage Apple(const C& top, const C& bottom, bool golden) {
    VectorImage img;
    GroundShadow(img, {50, 8}, 30);
    // The stem's foot at 70 lies below the fruit's top edge at 79, so the body drawn later hides
    // where it starts.
    Ink(img.Stroke({{50, 70}, {55, 90}}, 5.f, kBrownDark), 2.f);
    Ink(Shade(Leaf(img, {66, 86}, 24, 12, 25.f, kGreenLight), kGreenLight, kGreen, 80, 92), 2.5f);
    Ink(Shade(img.Ellipse({50, 44}, {38, 35}, top), top, bottom, 9, 79), 4.f);
    img.Ellipse({50, 77}, {7, 2.5f}, C(0.f, 0.f, 0.f, 0.25f));
    Highlight(img, {33, 57}, {6, 11}, -20.f);
    if (golden) Sparkle(img, {84, 60}, 9);
    return img;
}

// Every measure is taken from the centre and radii, so one function serves both the large fruit
// and the small ones on the plant. For c.y = 43 and r.y = 32 the gradient runs from 11 to 75, and
// the leaves sit at about 69.
void TomatoAt(VectorImage& img, V c, V r, const C& top, const C& bottom) {
    Ink(Shade(img.Ellipse(c, r, top), top, bottom, c.y - r.y, c.y + r.y), 3.5f);
    Ink(img.Polygon(StarPoints({c.x, c.y + r.y * 0.82f}, r.x * 0.45f, r.x * 0.16f), kGreen), 2.f);
    Highlight(img, {c.x - r.x * 0.45f, c.y + r.y * 0.25f}, {r.x * 0.16f, r.y * 0.3f}, -20.f);
}

VectorImage Tomato() {
    VectorImage img;
    GroundShadow(img, {50, 9}, 34);
    Ink(img.Stroke({{50, 72}, {50, 84}}, 5.f, kGreenDeep), 2.f);
    TomatoAt(img, {50, 43}, {40, 32}, Hex(0xff5a4a), kRedDark);
    return img;
}

VectorImage CherryTomato() {
    VectorImage img;
    GroundShadow(img, {50, 8}, 36);
    Ink(img.Stroke({{22, 88}, {40, 74}, {58, 68}, {76, 72}}, 5.f, kGreenDeep), 2.f);
    TomatoAt(img, {32, 38}, {22, 20}, Hex(0xff8a4a), Hex(0xe0402a));
    TomatoAt(img, {66, 44}, {22, 20}, Hex(0xff8a4a), Hex(0xe0402a));
    return img;
}

VectorImage Fish(const C& top, const C& bottom, const C& fin) {
    VectorImage img;
    GroundShadow(img, {50, 14}, 34);
    // Tail and fin come before the body, which covers their roots: the tail begins at x = 70,
    // while the body reaches 79.
    Ink(img.Polygon({{70, 50}, {95, 72}, {88, 50}, {95, 28}}, fin));
    Ink(img.Polygon({{30, 64}, {46, 82}, {58, 64}}, fin));
    Ink(Shade(img.Ellipse({45, 50}, {34, 21}, top), top, bottom, 29, 71), 4.f);
    img.Ellipse({48, 42}, {22, 7}, C(1.f, 1.f, 1.f, 0.3f));
    img.Stroke(ArcPoints({58, 50}, 12, 120, 240, 10), 2.5f, C(0.f, 0.f, 0.f, 0.25f));
    Ink(img.Circle({26, 54}, 5.5f, kWhite), 2.f);
    img.Circle({25, 54}, 2.8f, kInk);
    return img;
}

VectorImage Milk() {
    VectorImage img;
    GroundShadow(img, {50, 8}, 30);
    // Neck, then cap, then body: the cap hides the neck's top and the body hides its foot, which
    // reaches down to 64 under a body ending at 70.
    Ink(Shade(img.RoundedRect({38, 64}, {62, 84}, 4, kWhite), kWhite, Hex(0xdfeaf5), 64, 84));
    Ink(Shade(img.RoundedRect({35, 80}, {65, 93}, 5, kBlue), kBlue, kBlueDark, 80, 93));
    Ink(Shade(img.RoundedRect({24, 8}, {76, 70}, 16, kWhite), kWhite, Hex(0xdce8f2), 8, 70), 4.f);
    img.RoundedRect({26, 26}, {74, 46}, 3, Hex(0x4fa3f0));
    // A drop on the label.
    std::vector<V> drop = ArcPoints({50, 33}, 5, 180, 360, 10);
    // The arc is the round lower half of the drop. A single point put in front of it, ten units
    // above the arc's centre, gives the polygon its pointed top.
    drop.insert(drop.begin(), V(50, 43));
    img.Polygon(drop, kWhite);
    Highlight(img, {32, 56}, {3, 8}, 90.f);
    return img;
}

VectorImage Cheese() {
    VectorImage img;
    GroundShadow(img, {50, 14}, 40);
    const C face = Hex(0xffc93c), top = Hex(0xffe27a), hole = Hex(0xe39b1b);
    // The front face and the top share the edge from (10, 40) to (90, 50); both polygons must
    // change together or a gap appears.
    Ink(Shade(img.Polygon({{10, 18}, {90, 18}, {90, 50}, {10, 40}}, face), face, Hex(0xf2aa24), 18, 50));
    Ink(img.Polygon({{10, 40}, {90, 50}, {66, 80}}, top));
    img.Ellipse({28, 30}, {6, 4.5f}, hole);
    img.Ellipse({56, 34}, {8, 5.5f}, hole);
    img.Ellipse({78, 26}, {4.5f, 3.5f}, hole);
    img.Ellipse({62, 58}, {5, 3}, hole);
    img.Ellipse({46, 50}, {3.5f, 2}, hole);
    return img;
}

// --- Land kinds: a round patch of grass with the land's animal or plant on it

VectorImage Patch(const C& grassTop = kGrass, const C& grassBottom = kGrassDark) {
    VectorImage img;
    GroundShadow(img, {50, 10}, 44);
    // The soil is the same ellipse as the grass, seven units lower, so it shows as a rim along the
    // front. The land pictures start from this image and paint over it.
    Ink(Shade(img.Ellipse({50, 26}, {44, 18}, kDirt), kDirt, kDirtDark, 8, 44));
    Ink(Shade(img.Ellipse({50, 33}, {44, 18}, grassTop), grassTop, grassBottom, 15, 51));
    return img;
}

VectorImage HoneyLand() {
    VectorImage img = Patch();
    const C band = Hex(0xffc94d), bandDark = Hex(0xe79a1c);
    // The hive is stacked from the bottom up, with each band overlapping the one below: 32 to 56,
    // 47 to 69, 62 to 80.
    Ink(Shade(img.Ellipse({50, 44}, {27, 12}, band), band, bandDark, 32, 56));
    Ink(Shade(img.Ellipse({50, 58}, {23, 11}, band), band, bandDark, 47, 69));
    Ink(Shade(img.Ellipse({50, 71}, {17, 9}, band), band, bandDark, 62, 80));
    Ink(img.Circle({50, 81}, 5, bandDark), 2.5f);
    img.Ellipse({50, 42}, {6, 5}, Hex(0x5a3414));
    // A bee.
    Ink(img.Ellipse({80, 78}, {6, 7}, C(1.f, 1.f, 1.f, 0.8f)), 1.5f);
    Ink(img.Ellipse({78, 70}, {8, 6}, kGold), 2.f);
    img.Stroke({{77, 64.5f}, {77, 75.5f}}, 2.5f, kInk);
    return img;
}

VectorImage WheatLand() {
    VectorImage img = Patch(Hex(0xd8c060), Hex(0xb89438));
    const float xs[] = {24, 38, 50, 62, 76};
    const float tops[] = {64, 74, 80, 74, 64};
    // The two arrays are read in pairs, one position and one height per stalk, so their lengths
    // and the loop's count must agree.
    for (int i = 0; i < 5; ++i) {
        const V base(xs[i], 30), top(xs[i], tops[i]);
        Ink(img.Stroke({base, top}, 3.5f, Hex(0xc9962a)), 1.5f);
        for (int k = 0; k < 3; ++k) {
            for (float sign : {-1.f, 1.f}) {
                Ink(Leaf(img, top + V(sign * 3.5f, -float(k) * 6.f), 11, 6, 90.f + sign * 30.f, kGold), 1.5f);
            }
        }
        Ink(Leaf(img, top + V(0, 5), 11, 6, 90.f, kGoldLight), 1.5f);
    }
    return img;
}

VectorImage ChickenLand() {
    VectorImage img = Patch();
    const C feather = kWhite, shade = Hex(0xe4e0d8), orange = Hex(0xffa41b);
    // Legs and tail precede the body, and the comb precedes the head, so that each attachment is
    // covered by the part it grows from.
    Ink(img.Stroke({{44, 34}, {44, 26}}, 3.f, orange), 1.5f);
    Ink(img.Stroke({{54, 34}, {54, 26}}, 3.f, orange), 1.5f);
    Ink(img.Polygon({{24, 62}, {14, 74}, {30, 70}}, feather));
    Ink(Shade(img.Ellipse({46, 50}, {26, 20}, feather), feather, shade, 30, 70), 4.f);
    Ink(img.Circle({63, 76}, 5, kRedDark), 2.f);
    Ink(img.Circle({70, 73}, 5, kRedDark), 2.f);
    Ink(Shade(img.Circle({64, 66}, 13, feather), feather, shade, 53, 79), 4.f);
    Ink(img.Polygon({{75, 68}, {86, 64}, {75, 60}}, orange), 2.f);
    Ink(img.Ellipse({72, 56}, {3, 4.5f}, kRedDark), 1.5f);
    img.Circle({67, 69}, 2.5f, kInk);
    Ink(Leaf(img, {42, 50}, 22, 13, 15.f, shade), 2.f);
    return img;
}

VectorImage AppleLand() {
    VectorImage img = Patch();
    // The trunk reaches up to 60, inside the foliage that starts at 46 on the sides and 50 in the
    // middle; the leaves drawn afterwards hide its top.
    Ink(Shade(img.RoundedRect({44, 30}, {56, 60}, 4, kBrown), kBrown, kBrownDark, 30, 60));
    const C leaf = Hex(0x6ccb3c), leafDark = Hex(0x3f9424);
    Ink(Shade(img.Circle({32, 62}, 16, leaf), leaf, leafDark, 46, 78));
    Ink(Shade(img.Circle({68, 62}, 16, leaf), leaf, leafDark, 46, 78));
    Ink(Shade(img.Circle({50, 72}, 22, leaf), leaf, leafDark, 50, 94));
    for (V at : {V(40, 74), V(58, 80), V(64, 62), V(32, 60), V(50, 62)}) Ink(img.Circle(at, 5, kRed), 2.f);
    Highlight(img, {42, 86}, {7, 3}, 20.f);
    return img;
}

VectorImage TomatoLand() {
    VectorImage img = Patch();
    Ink(img.Stroke({{50, 30}, {50, 88}}, 4.f, kBrown), 1.5f);
    const C leaf = Hex(0x6ccb3c);
    Ink(Leaf(img, {38, 70}, 22, 11, 30.f, leaf), 2.f);
    Ink(Leaf(img, {62, 78}, 22, 11, -30.f, leaf), 2.f);
    Ink(Leaf(img, {62, 52}, 20, 10, -25.f, leaf), 2.f);
    TomatoAt(img, {36, 52}, {11, 10}, Hex(0xff5a4a), kRedDark);
    TomatoAt(img, {64, 64}, {11, 10}, Hex(0xff5a4a), kRedDark);
    TomatoAt(img, {42, 82}, {9, 8}, Hex(0xff8a4a), kRedDark);
    return img;
}

VectorImage FishLand() {
    VectorImage img = Patch();
    Ink(Shade(img.Ellipse({50, 34}, {34, 12}, kBlue), kBlue, kBlueDark, 22, 46), 3.f);
    img.Ellipse({44, 38}, {14, 3}, C(1.f, 1.f, 1.f, 0.45f));
    const C orange = Hex(0xff9f43), orangeDark = Hex(0xe8702a);
    // The tail goes first so that the jumping fish's body covers the place where they meet.
    Ink(img.Polygon({{70, 70}, {84, 82}, {82, 64}}, orangeDark));
    Ink(Shade(Leaf(img, {56, 66}, 32, 16, 20.f, orange), orange, orangeDark, 56, 76));
    img.Circle({46, 66}, 2.5f, kInk);
    Ink(img.Circle({30, 50}, 4, kWhite), 1.5f);
    Ink(img.Circle({24, 56}, 2.5f, kWhite), 1.5f);
    return img;
}

VectorImage CowLand() {
    VectorImage img = Patch();
    const C horn = Hex(0xfff1d0), ear = Hex(0xf6b8b0);
    // Ears and horns come in mirrored pairs about x = 50 (28 and 72, 20 and -20 degrees) and are
    // drawn before the head, which covers their inner ends.
    Ink(Leaf(img, {28, 72}, 18, 10, 20.f, ear), 2.5f);
    Ink(Leaf(img, {72, 72}, 18, 10, -20.f, ear), 2.5f);
    Ink(img.Polygon({{36, 80}, {30, 94}, {42, 84}}, horn), 2.5f);
    Ink(img.Polygon({{64, 80}, {70, 94}, {58, 84}}, horn), 2.5f);
    Ink(Shade(img.RoundedRect({32, 36}, {68, 84}, 16, kWhite), kWhite, Hex(0xe8e4dc), 36, 84), 4.f);
    img.Ellipse({40, 72}, {6, 5}, kInk);
    img.Ellipse({62, 62}, {4, 6}, kInk);
    Ink(Shade(img.Ellipse({50, 42}, {20, 11}, Hex(0xffc2b8)), Hex(0xffc2b8), Hex(0xf29a8e), 31, 53), 3.f);
    img.Ellipse({43, 42}, {3, 2.5f}, Hex(0x9c4a40));
    img.Ellipse({57, 42}, {3, 2.5f}, Hex(0x9c4a40));
    img.Circle({42, 60}, 3, kInk);
    img.Circle({58, 60}, 3, kInk);
    return img;
}

// --- HUD frame

// A sliced card: soft shadow under a rounded body, corners kept by a 44-unit border.
VectorImage Card(const C& top, const C& bottom, const C& edge, float edgeWidth = 4.f) {
    VectorImage img(120, 120);
    // The body's corners end 36 units in from the sides (an inset of 8 and a radius of 28), inside
    // the 44-unit border, so stretching leaves their curve alone. A larger radius would need a
    // larger border. What stretches is the 32 units left in the middle.
    img.SetBorder(glm::vec4(44.f));
    img.RoundedRect({8, 3}, {112, 110}, 30, C(0.f, 0.f, 0.f, 0.28f)).blur = 8.f;
    Ink(Shade(img.RoundedRect({8, 10}, {112, 114}, 28, top), top, bottom, 10, 114), edgeWidth, edge);
    return img;
}

VectorImage Pill(float width, float height, const C& top, const C& bottom, const C& edge, bool shine) {
    VectorImage img(width, height);
    const float r = height * 0.5f - 2.f;
    // Borders of half the height on all sides leave nothing to stretch vertically, so the round
    // ends keep their form when the pill grows in width. At 60 by 40 the borders are 20, which
    // leaves a middle 20 wide.
    img.SetBorder({height * 0.5f, height * 0.5f, height * 0.5f, height * 0.5f});
    Ink(Shade(img.RoundedRect({2, 2}, {width - 2, height - 2}, r, top), top, bottom, 2, height - 2), 0.f, edge);
    // The shine stops short of the round ends by one radius and is placed by height: between 24.8
    // and 32 for a pill 40 high.
    if (shine) img.RoundedRect({r, height * 0.62f}, {width - r, height * 0.8f}, height * 0.08f, kShine);
    return img;
}

VectorImage Button(const C& top, const C& bottom, const C& lip) {
    VectorImage img(120, 84);
    img.SetBorder({40, 36, 40, 40});
    img.RoundedRect({4, 1}, {116, 74}, 32, C(0.f, 0.f, 0.f, 0.25f)).blur = 5.f;
    // The lip is as tall as the face but sits eight units lower, so a strip of it shows beneath
    // and gives the button its thickness. The face has to be drawn after it.
    Ink(img.RoundedRect({4, 4}, {116, 72}, 30, lip), 3.f);
    Ink(Shade(img.RoundedRect({4, 12}, {116, 80}, 30, top), top, bottom, 12, 80), 3.f);
    img.RoundedRect({22, 58}, {98, 70}, 6, kShine);
    return img;
}

VectorImage RoundButton(const C& top, const C& bottom) {
    VectorImage img;
    img.Circle({50, 46}, 44, C(0.f, 0.f, 0.f, 0.25f)).blur = 5.f;
    // The disc is centred at (50, 47), leaving room for the shadow beneath; marks placed on the
    // returned image are arranged around that point rather than around the picture's middle.
    Ink(Shade(img.Circle({50, 47}, 42, top), top, bottom, 5, 89), 4.f);
    img.Ellipse({50, 74}, {26, 9}, C(1.f, 1.f, 1.f, 0.35f));
    return img;
}

// A white mark with a dark edge, for round buttons.
Shape& Mark(Shape& s) { return Ink(s, 3.f); }

VectorImage CloseButton() {
    VectorImage img = RoundButton(Hex(0xff7a6b), Hex(0xd8342a));
    Mark(img.Stroke({{33, 30}, {67, 64}}, 11.f, kWhite));
    Mark(img.Stroke({{67, 30}, {33, 64}}, 11.f, kWhite));
    // The first bar once more without its edge, so the second bar's edge does not cut across the cross.
    img.Stroke({{33, 30}, {67, 64}}, 11.f, kWhite);
    return img;
}

// A round blue button with a white cog.
VectorImage GearButton() {
    VectorImage img = RoundButton(kBlue, kBlueDark);
    std::vector<V> cog;
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth * 4; ++i) {
        // Each tooth takes four vertices, two out at 30 and two in at 22. The half-step shift
        // centres the first tooth on 0 degrees: its corners lie at -5.6 and 5.6 degrees, and the
        // dent after it at 16.9 and 28.1.
        const float t = glm::radians(360.f * (float(i) - 0.5f) / float(kTeeth * 4));
        const float r = (i % 4 < 2) ? 30.f : 22.f;
        cog.push_back(V(50.f, 48.f) + V(std::cos(t), std::sin(t)) * r);
    }
    Mark(img.Polygon(cog, kWhite));
    // Painted in the button's darker blue, so the hub looks like a hole through the white cog.
    Ink(img.Circle({50, 48}, 10, kBlueDark), 3.f);
    return img;
}

VectorImage CheckButton(const C& top, const C& bottom) {
    VectorImage img = RoundButton(top, bottom);
    Mark(img.Stroke({{28, 48}, {43, 33}, {72, 64}}, 11.f, kWhite));
    return img;
}

VectorImage CheckMark() {
    VectorImage img;
    Ink(Shade(img.Circle({50, 50}, 42, kGreen), kGreenLight, kGreen, 8, 92), 4.f);
    Mark(img.Stroke({{28, 50}, {43, 35}, {72, 66}}, 11.f, kWhite));
    return img;
}

VectorImage GreenCheck() {
    VectorImage img;
    Ink(img.Stroke({{16, 52}, {40, 28}, {84, 74}}, 16.f, Hex(0x4cc23a)), 5.f, kWhite);
    return img;
}

VectorImage Lock() {
    VectorImage img;
    std::vector<V> shackle{{67, 52}};
    // The path goes up the right leg, over the half circle from (67, 62) to (33, 62), and down the
    // left leg. Both legs end at 52, behind the lock's body, whose top is at 58 and which is drawn
    // next.
    for (const V& p : ArcPoints({50, 62}, 17, 0, 180, 16)) shackle.push_back(p);
    shackle.push_back({33, 52});
    Ink(img.Stroke(shackle, 9.f, Hex(0xb8c2cc)), 3.f);
    Ink(Shade(img.RoundedRect({22, 10}, {78, 58}, 10, kGold), kGoldLight, kGoldDark, 10, 58), 4.f);
    img.Circle({50, 40}, 7, kInk);
    img.Polygon({{46, 38}, {54, 38}, {52.5f, 22}, {47.5f, 22}}, kInk);
    return img;
}

VectorImage UpgradeArrow() {
    VectorImage img;
    Ink(Shade(img.Polygon({{50, 94}, {88, 54}, {66, 54}, {66, 8}, {34, 8}, {34, 54}, {12, 54}}, kGold), kGoldLight,
              kGoldDark, 8, 94),
        4.f);
    return img;
}

VectorImage HarvestBubble() {
    VectorImage img;
    img.Circle({50, 54}, 42, C(0.f, 0.f, 0.f, 0.2f)).blur = 6.f;
    // The pointer is drawn before the bubble, and the circle's outline then cuts across its base.
    // The smaller pointer without an outline, added last in nearly the colour of the circle's
    // lower shade, covers that cut so the two read as one shape.
    Ink(img.Polygon({{38, 22}, {50, 3}, {62, 22}}, kWhite), 3.5f);
    Ink(Shade(img.Circle({50, 56}, 40, kWhite), kWhite, Hex(0xe6eef2), 16, 96), 3.5f);
    img.Polygon({{41, 24}, {50, 8}, {59, 24}}, Hex(0xe9f0f3));
    return img;
}

// Portrait, to tile tall areas without stretching its pieces.
VectorImage Confetti() {
    VectorImage img(100, 200);
    const C colours[] = {kRed, kGold, kBlue, kGreenLight, Hex(0xff7fc8), Hex(0xb57be6)};
    // A fixed seed, so the scatter is the same on each run.
    std::uint32_t seed = 12345u;
    auto next = [&seed] {
        // The unsigned product wraps around at 32 bits, which is well defined and part of the
        // generator. Sixteen of the bits are scaled to a number from 0 to 1, both ends included.
        seed = seed * 1664525u + 1013904223u;
        return float((seed >> 8) & 0xFFFFu) / 65535.f;
    };
    for (int i = 0; i < 22; ++i) {
        // Centres stay six units away from every side, between 6 and 94 across and 6 and 194 up.
        const V at(6.f + next() * 88.f, 6.f + next() * 188.f);
        const C& c = colours[i % 6];
        // Every third piece is a dot: 8 of the 22, the others being strips. Since colours repeat
        // every six pieces, dots come out only in the first and fourth colours of the list, red
        // and light green.
        if (i % 3 == 0) {
            img.Circle(at, 2.5f + next() * 2.f, c);
        } else {
            Leaf(img, at, 11.f + next() * 5.f, 4.5f, next() * 180.f, c);
        }
    }
    return img;
}

VectorImage Solid(const C& color) {
    VectorImage img(8, 8);
    // The rectangle reaches one unit past the image on every side, so its softened edge falls
    // outside and the fill is even right up to the border.
    img.RoundedRect({-1, -1}, {9, 9}, 0, color);
    return img;
}

VectorImage TransitionCover() {
    // The shape is 9 to 16, the same as the 1080 x 1920 reference, at a twentieth of its size.
    VectorImage img(54, 96);
    img.RoundedRect({-1, -1}, {55, 97}, 0, kGreen).paint =
        VectorImage::Gradient(Hex(0x5cb82f), {0, 0}, Hex(0xa8e070), {0, 96});
    std::uint32_t seed = 777u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float((seed >> 8) & 0xFFFFu) / 65535.f;
    };
    for (int i = 0; i < 18; ++i) {
        img.Circle({next() * 54.f, next() * 96.f}, 2.f + next() * 5.f, C(1.f, 1.f, 1.f, 0.12f)).blur = 2.f;
    }
    return img;
}

VectorImage Hand(float fingerTop) {
    VectorImage img;
    // Only the pointing finger varies between the hand pictures: fingerTop is the height of its
    // tip. The finger's foot at 40 lies under the palm, which is drawn next and reaches 54, so
    // fingerTop should stay well above the palm for the finger to show.
    Ink(Shade(img.RoundedRect({40, 40}, {56, fingerTop}, 8, kSkin), kSkin, kSkinDark, 40, fingerTop));
    Ink(Shade(img.RoundedRect({28, 12}, {74, 54}, 14, kSkin), kSkin, kSkinDark, 12, 54));
    Ink(img.Circle({64, 50}, 8, kSkin), 3.f);
    Ink(img.Circle({71, 41}, 7, kSkin), 3.f);
    Ink(Leaf(img, {30, 38}, 30, 14, 55.f, kSkin));
    Ink(Shade(img.RoundedRect({26, 2}, {76, 16}, 4, kBlue), kBlue, kBlueDark, 2, 16));
    img.Ellipse({48, 84}, {4, 3}, C(1.f, 1.f, 1.f, 0.5f));
    return img;
}

VectorImage HandPoint() {
    VectorImage img;
    for (float r : {12.f, 20.f}) Ink(img.Stroke(ArcPoints({47, 84}, r, 30, 150, 12), 3.5f, kWhite), 2.f);
    // Scaling to 0.85 and shifting puts the finger's middle at x = 46.8, under the centre of the
    // two arcs at 47. The arcs are drawn first, so the hand covers them where they meet.
    img.Append(Hand(88), {6, -6}, 0.85f);
    return img;
}

VectorImage HandDrag() {
    VectorImage img;
    img.Append(Hand(76), {4, 4}, 0.9f);
    for (float y : {30.f, 44.f, 58.f}) Ink(img.Stroke({{6, y}, {18, y}}, 4.f, kWhite), 2.f);
    return img;
}

VectorImage Rotate() {
    VectorImage img = RoundButton(kBlue, kBlueDark);
    const V c(50, 47);
    const float r = 22.f;
    Mark(img.Stroke(ArcPoints(c, r, 70, 330, 24), 9.f, kWhite));
    const float a = glm::radians(330.f);
    // The arc runs anticlockwise, and `tangent` points back along it, so subtracting it moves
    // forward: the arrow's tip is 12 units beyond the arc's end, and the two other corners lie 12
    // units to either side, along the radius.
    const V end = c + V(std::cos(a), std::sin(a)) * r, tangent(std::sin(a), -std::cos(a)), normal(std::cos(a), std::sin(a));
    Mark(img.Polygon({end - tangent * 12.f, end + normal * 12.f, end - normal * 12.f}, kWhite));
    // The arc's end once more over the head's edge, so arrow and arc read as one stroke.
    img.Stroke(ArcPoints(c, r, 300, 330, 4), 9.f, kWhite);
    return img;
}

VectorImage InventoryButton() {
    VectorImage img = RoundButton(Hex(0xffb54a), Hex(0xe67a12));
    // An open tray with an arrow pointing down into it; the arrow's tip at 34 lies between the
    // tray's floor at 26 and its rims at 42.
    Mark(img.Stroke({{28, 42}, {28, 26}, {72, 26}, {72, 42}}, 8.f, kWhite));
    Mark(img.Polygon({{50, 34}, {66, 52}, {56, 52}, {56, 72}, {44, 72}, {44, 52}, {34, 52}}, kWhite));
    return img;
}

VectorImage HoldRing() {
    VectorImage img;
    Ink(img.Stroke(ArcPoints({50, 50}, 36, 0, 360, 48), 14.f, kGold), 3.5f);
    // The shine covers only 100 to 160 degrees, the upper left, slightly outside the ring's middle
    // line.
    img.Stroke(ArcPoints({50, 50}, 38, 100, 160, 8), 3.f, kShine);
    return img;
}

VectorImage NewBadge() {
    VectorImage img(100, 56);
    // The borders, 28 above and below, add up to the full height of 56, so the badge is meant to
    // grow in width. It carries no lettering.
    img.SetBorder({28, 28, 28, 28});
    Ink(Shade(img.RoundedRect({4, 4}, {96, 52}, 22, Hex(0xff5a6e)), Hex(0xff7f8e), Hex(0xe0314b), 4, 52), 3.f, kWhite);
    return img;
}

VectorImage Stopwatch() {
    VectorImage img;
    Ink(img.RoundedRect({43, 82}, {57, 95}, 3, Hex(0xb8c2cc)), 3.f);
    Ink(Shade(img.Circle({52, 46}, 38, kBlue), kBlue, kBlueDark, 8, 84), 4.f);
    Ink(img.Circle({52, 46}, 29, Hex(0xf4fbff)), 2.f);
    for (int i = 0; i < 4; ++i) {
        const float t = glm::radians(90.f * float(i));
        // The quarter marks lie between 23 and 27 units from the centre, within the face's radius
        // of 29; the red hand is 20 long and so stops short of them.
        img.Stroke({V(52, 46) + V(std::cos(t), std::sin(t)) * 23.f, V(52, 46) + V(std::cos(t), std::sin(t)) * 27.f}, 3.f, kInk);
    }
    img.Stroke({{52, 46}, {64, 62}}, 5.f, Hex(0xe0402a));
    img.Circle({52, 46}, 4, kInk);
    for (float y : {36.f, 50.f, 64.f}) img.Stroke({{2, y}, {11, y}}, 4.f, kWhite);
    return img;
}

VectorImage PlusBadge() {
    VectorImage img;
    // Everything sits in the upper right corner, from 59 to 97, and the rest stays empty, so the
    // picture can be laid at full size over another one.
    Ink(Shade(img.Circle({78, 78}, 19, kGreen), kGreenLight, kGreen, 59, 97), 3.5f);
    img.Stroke({{78, 68}, {78, 88}}, 6.f, kWhite);
    img.Stroke({{68, 78}, {88, 78}}, 6.f, kWhite);
    return img;
}

using Painter = std::function<VectorImage()>;

// Maps a sprite name to the function that paints it, not to a finished picture, so building the
// map draws nothing. The transparent comparator std::less<> lets Draw look up a string_view
// without making a string.
const std::map<std::string, Painter, std::less<>>& Painters() {
    static const std::map<std::string, Painter, std::less<>> painters = [] {
        std::map<std::string, Painter, std::less<>> p;
        // Resources and the counters' own icons.
        p["money"] = Coin;
        p["xp_star"] = [] { return Star(Hex(0xa8e4ff), kBlue, kBlueDark); };
        p["honey"] = Honey;
        p["royal_jelly"] = RoyalJelly;
        p["wheat"] = [] { return Wheat(kGold, kGoldDark, false); };
        p["golden_wheat"] = [] { return Wheat(kGoldLight, kGold, true); };
        p["egg"] = [] { return Egg(Hex(0xfffaf0), Hex(0xf0d8b8), false); };
        p["golden_egg"] = [] { return Egg(kGoldLight, kGoldDark, true); };
        p["apple"] = [] { return Apple(kRed, kRedDark, false); };
        p["golden_apple"] = [] { return Apple(kGoldLight, kGoldDark, true); };
        p["tomato"] = Tomato;
        p["cherry_tomato"] = CherryTomato;
        p["fish"] = [] { return Fish(kBlue, kBlueDark, Hex(0x2479c4)); };
        p["salmon"] = [] { return Fish(Hex(0xffab8a), Hex(0xe8604a), Hex(0xd9503c)); };
        p["milk"] = Milk;
        p["cheese"] = Cheese;
        // Land kinds, with the icons of their upgrade lines.
        const std::pair<const char*, Painter> lands[] = {
            {"honey_land", HoneyLand},   {"wheat_land", WheatLand}, {"chicken_land", ChickenLand},
            {"apple_land", AppleLand},   {"tomato_land", TomatoLand}, {"fish_land", FishLand},
            {"cow_land", CowLand}};
        // Every land in the list above needs an entry here, and its value must be a name already
        // registered in p. A missing one makes at() throw while the map is first being built.
        const std::map<std::string, std::string> produce = {
            {"honey_land", "honey"}, {"wheat_land", "wheat"}, {"chicken_land", "egg"}, {"apple_land", "apple"},
            {"tomato_land", "tomato"}, {"fish_land", "fish"}, {"cow_land", "milk"}};
        for (const auto& [name, painter] : lands) {
            p[name] = painter;
            // The resource's painter is copied and captured by value, because the lambdas outlive
            // this loop. The produce pictures therefore have to be registered before the lands.
            const Painter resource = p.at(produce.at(name));
            p[std::string(name) + SpriteTable::ProductivitySuffix] = [resource] {
                VectorImage img;
                // The resource is shrunk towards the lower left corner, so a 100-unit icon takes
                // up 0 to 82 and the plus badge overlaps only its upper right.
                img.Append(resource(), {0, 0}, 0.82f);
                img.Append(PlusBadge(), {0, 0}, 1.f);
                return img;
            };
            p[std::string(name) + SpriteTable::SpeedSuffix] = [resource] {
                VectorImage img = Stopwatch();
                // At 0.42 of its size and shifted by 58, a 100-unit icon ends exactly at the right
                // edge (58 + 42 = 100), in the stopwatch's lower right corner.
                img.Append(resource(), {58, 0}, 0.42f);
                return img;
            };
        }
        // The HUD frame.
        p[SpriteTable::Panel] = [] { return Card(Hex(0xfff8e6), Hex(0xfbe6be), Hex(0xc98d4e)); };
        p[SpriteTable::CanBuyPanel] = [] { return Card(Hex(0xfffdf4), Hex(0xffeec8), Hex(0x6fb83c), 5.f); };
        p[SpriteTable::CannotBuyPanel] = [] { return Card(Hex(0xe2dbcf), Hex(0xc6bcab), Hex(0x8f8577), 5.f); };
        p[SpriteTable::RequestPanel] = [] { return Card(kWhite, Hex(0xf6eedf), Hex(0xd2a36c)); };
        p[SpriteTable::RequestPanelFinished] = [] { return Card(Hex(0xeeffdf), Hex(0xc6eea2), Hex(0x5fb52c), 5.f); };
        p[SpriteTable::RequestPanelVip] = [] { return Card(Hex(0xfff4c4), Hex(0xffd66b), Hex(0xe39b1b), 5.f); };
        p[SpriteTable::BarBackground] = [] { return Pill(60, 40, Hex(0x4a3423, 0.75f), Hex(0x2e2016, 0.75f), kInk, false); };
        p[SpriteTable::BarFill] = [] { return Pill(60, 40, Hex(0xb4ec6e), Hex(0x4fb32a), kInk, true); };
        p[SpriteTable::LevelStar] = [] { return Star(kGoldLight, kGold, Hex(0xf08a0c)); };
        p[SpriteTable::Backdrop] = [] { return Solid(kWhite); };
        // Plain white and opaque: the tutorial's veil sets its own colour and opacity on the Image
        // that shows this sprite.
        p[SpriteTable::TutorialVeil] = [] { return Solid(kWhite); };
        p[SpriteTable::TransitionCover] = TransitionCover;
        p[SpriteTable::ButtonAccept] = [] { return Button(Hex(0x9ee35e), Hex(0x5cb82f), Hex(0x3d8a1e)); };
        p[SpriteTable::ButtonClose] = CloseButton;
        p[SpriteTable::ButtonGear] = GearButton;
        p[SpriteTable::ButtonWarn] = [] { return Button(kRed, kRedDark, Hex(0x9a1d17)); };
        p[SpriteTable::UpgradeButton] = [] { return RoundButton(kGreenLight, kGreen); };
        p[SpriteTable::UpgradeArrow] = UpgradeArrow;
        p[SpriteTable::Lock] = Lock;
        p[SpriteTable::HandIdle] = [] { return Hand(92); };
        p[SpriteTable::HandPoint] = HandPoint;
        p[SpriteTable::HandDrag] = HandDrag;
        p[SpriteTable::HarvestBubble] = HarvestBubble;
        p[SpriteTable::Confetti] = Confetti;
        p[SpriteTable::NewBadge] = NewBadge;
        p[SpriteTable::CheckMark] = CheckMark;
        p[SpriteTable::GreenCheck] = GreenCheck;
        p[SpriteTable::Rotate] = Rotate;
        p[SpriteTable::Validate] = [] { return CheckButton(kGreenLight, kGreen); };
        p[SpriteTable::Inventory] = InventoryButton;
        // The picture behind this name is a closed ring.
        p[SpriteTable::HoldArrow] = HoldRing;
        return p;
    }();
    return painters;
}

// A name the art does not know yet: a glossy badge in its placeholder colour.
VectorImage Badge(const C& color) {
    VectorImage img;
    // The upper end of the gradient is the placeholder colour moved 35% of the way to white, so
    // even a black one gets visible shading.
    Ink(Shade(img.RoundedRect({10, 10}, {90, 90}, 22, color), glm::mix(color, kWhite, 0.35f), color, 10, 90), 4.f);
    Highlight(img, {34, 70}, {12, 5}, 0.f);
    return img;
}

// Atlas pixels per design unit: sliced cards and buttons show their borders at about one canvas unit per
// unit; icons are baked finer, since they show large in popups. The loading cover is all gradient and soft
// circles, so it is stretched from few pixels: it is rasterised for the very first frame, where every
// millisecond shows.
float Resolution(std::string_view name, const std::optional<VectorImage>& art) {
    // 54 by 96 units at 2 pixels each make 108 by 192 pixels. The names are tested before the
    // border, so these pictures keep their own density whatever their art looks like.
    if (name == SpriteTable::TransitionCover) return 2.f;
    if (name == SpriteTable::Backdrop || name == SpriteTable::TutorialVeil) return 1.f;
    // A border marks a picture as sliced. A card of 120 units comes out 150 pixels wide, and the
    // confetti of 100 by 200 units becomes 130 by 260. A name without art takes the icon density,
    // and the null test must come first because the border is read through `art`.
    return art && art->Border() != glm::vec4(0.f) ? 1.25f : 1.3f;
}

}  // namespace

std::optional<VectorImage> SpriteArt::Draw(std::string_view name) {
    // Looks the name up exactly and paints anew on each call; nothing is cached here, so a caller
    // that needs the picture twice should keep it. An unknown name gives nullopt instead of an
    // error.
    const auto& painters = Painters();
    auto it = painters.find(name);
    if (it == painters.end()) return std::nullopt;
    return it->second();
}

void SpriteArt::Install(platform::Engine& engine, const SpriteTable& table) {
    auto& atlas = engine.GetService<platform::SpriteAtlas>();
    // The table decides what goes into the atlas: a painter whose name the table lacks is not
    // drawn here, and a table name without a painter still gets a badge, so every listed sprite is
    // added.
    for (const auto& [name, color] : table.Sprites()) {
        std::optional<VectorImage> art = Draw(name);
        // The density must be worked out before the next line, which moves the picture out of
        // `art`; Resolution still needs to read its border.
        const float ppu = Resolution(name, art);
        atlas.Add(name, art ? std::move(*art) : Badge(color), ppu);
    }
    // An alias names a sprite, so aliases follow the loop that adds the sprites.
    for (const auto& [tag, sprite] : table.Tags()) atlas.AddAlias(tag, sprite);
    auto& styles = engine.GetService<platform::TextStyleTable>();
    for (const auto& [name, style] : table.Styles()) {
        // Colour and size scale come from the table; the last value is the same for every style.
        styles.Set(name, platform::TextStyleTable::Style{style.color, style.sizeScale, true});
    }
}

}  // namespace Agrimo
