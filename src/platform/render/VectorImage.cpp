#include "platform/render/VectorImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace platform {

namespace {

// The squared distance: the nearest of several segments is found without a square root for each (the root
// is monotonic, so the root of the least square is the least distance, to the last bit).
float SegmentDistanceSquared(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    const glm::vec2 off = p - (a + ab * t);
    return glm::dot(off, off);
}

// Exact distance to a closed polygon, signed by the even-odd rule (negative inside).
float PolygonDistance(const std::vector<glm::vec2>& v, glm::vec2 p) {
    const std::size_t n = v.size();
    if (n < 3) return std::numeric_limits<float>::max();
    float d2 = std::numeric_limits<float>::max();
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        d2 = std::min(d2, SegmentDistanceSquared(p, v[j], v[i]));
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
            inside = !inside;
        }
    }
    const float d = std::sqrt(d2);
    return inside ? -d : d;
}

float EllipseDistance(glm::vec2 p, glm::vec2 r) {
    r = glm::max(r, glm::vec2(1e-4f));
    // A close approximation that is exact on the axes and good enough for edges a pixel wide.
    const float k0 = glm::length(p / r);
    const float k1 = glm::length(p / (r * r));
    if (k1 <= 0.f) return -std::min(r.x, r.y);
    return k0 * (k0 - 1.f) / k1;
}

struct Box {
    glm::vec2 min, max;
};

Box BoundsOf(const VectorImage::Shape& s) {
    const float grow = s.outlineWidth + s.blur;
    switch (s.kind) {
        case VectorImage::Kind::Circle:
        case VectorImage::Kind::Ellipse:
        case VectorImage::Kind::RoundedRect:
            return {s.center - s.radii - grow, s.center + s.radii + grow};
        case VectorImage::Kind::Polygon:
        case VectorImage::Kind::Stroke: {
            Box b{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
            for (const glm::vec2& p : s.points) {
                b.min = glm::min(b.min, p);
                b.max = glm::max(b.max, p);
            }
            const float r = grow + (s.kind == VectorImage::Kind::Stroke ? s.width * 0.5f : 0.f);
            return {b.min - r, b.max + r};
        }
    }
    return {glm::vec2(0.f), glm::vec2(0.f)};
}

// Source over destination, both premultiplied.
void Blend(float* dst, const glm::vec4& color, float coverage) {
    const float a = color.a * coverage;
    if (a <= 0.f) return;
    dst[0] = color.r * a + dst[0] * (1.f - a);
    dst[1] = color.g * a + dst[1] * (1.f - a);
    dst[2] = color.b * a + dst[2] * (1.f - a);
    dst[3] = a + dst[3] * (1.f - a);
}

}  // namespace

VectorImage::Shape& VectorImage::Add(Shape shape) {
    shapes_.push_back(std::move(shape));
    return shapes_.back();
}

VectorImage::Shape& VectorImage::Circle(glm::vec2 center, float radius, const glm::vec4& color) {
    Shape s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radii = glm::vec2(radius);
    s.paint = Paint{color, color, {}, {}};
    return Add(std::move(s));
}

VectorImage::Shape& VectorImage::Ellipse(glm::vec2 center, glm::vec2 radii, const glm::vec4& color) {
    Shape s;
    s.kind = Kind::Ellipse;
    s.center = center;
    s.radii = radii;
    s.paint = Paint{color, color, {}, {}};
    return Add(std::move(s));
}

VectorImage::Shape& VectorImage::RoundedRect(glm::vec2 min, glm::vec2 max, float cornerRadius,
                                             const glm::vec4& color) {
    Shape s;
    s.kind = Kind::RoundedRect;
    s.center = (min + max) * 0.5f;
    s.radii = glm::abs(max - min) * 0.5f;
    s.cornerRadius = std::min(cornerRadius, std::min(s.radii.x, s.radii.y));
    s.paint = Paint{color, color, {}, {}};
    return Add(std::move(s));
}

VectorImage::Shape& VectorImage::Polygon(std::vector<glm::vec2> points, const glm::vec4& color) {
    Shape s;
    s.kind = Kind::Polygon;
    s.points = std::move(points);
    s.paint = Paint{color, color, {}, {}};
    return Add(std::move(s));
}

VectorImage::Shape& VectorImage::Stroke(std::vector<glm::vec2> points, float width, const glm::vec4& color,
                                        bool closed) {
    Shape s;
    s.kind = Kind::Stroke;
    s.points = std::move(points);
    s.width = width;
    s.closed = closed;
    s.paint = Paint{color, color, {}, {}};
    return Add(std::move(s));
}

void VectorImage::Append(const VectorImage& other, glm::vec2 offset, float scale) {
    auto at = [&](glm::vec2 p) { return offset + p * scale; };
    for (Shape s : other.shapes_) {
        s.center = at(s.center);
        s.radii *= scale;
        s.cornerRadius *= scale;
        for (glm::vec2& p : s.points) p = at(p);
        s.width *= scale;
        s.blur *= scale;
        s.outlineWidth *= scale;
        s.paint.from = at(s.paint.from);
        s.paint.to = at(s.paint.to);
        shapes_.push_back(std::move(s));
    }
}

float VectorImage::Distance(const Shape& s, glm::vec2 p) {
    switch (s.kind) {
        case Kind::Circle: return glm::length(p - s.center) - s.radii.x;
        case Kind::Ellipse: return EllipseDistance(p - s.center, s.radii);
        case Kind::RoundedRect: {
            const float r = s.cornerRadius;
            const glm::vec2 q = glm::abs(p - s.center) - (s.radii - glm::vec2(r));
            return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
        }
        case Kind::Polygon: return PolygonDistance(s.points, p);
        case Kind::Stroke: {
            if (s.points.empty()) return std::numeric_limits<float>::max();
            const glm::vec2 first = p - s.points.front();
            float d2 = glm::dot(first, first);
            for (std::size_t i = 1; i < s.points.size(); ++i) d2 = std::min(d2, SegmentDistanceSquared(p, s.points[i - 1], s.points[i]));
            if (s.closed && s.points.size() > 2) d2 = std::min(d2, SegmentDistanceSquared(p, s.points.back(), s.points.front()));
            return std::sqrt(d2) - s.width * 0.5f;
        }
    }
    return std::numeric_limits<float>::max();
}

std::uint8_t VectorImage::ToByte(float unit) {
    // The sum is exact in double for every float in [0, 255], so truncating it rounds half away from zero
    // as std::lround does, without a library call per channel (the rasteriser's largest single cost).
    const float v = glm::clamp(unit, 0.f, 1.f) * 255.f;
    return static_cast<std::uint8_t>(static_cast<double>(v) + 0.5);
}

glm::vec4 VectorImage::ColorAt(const Paint& paint, glm::vec2 p) {
    const glm::vec2 axis = paint.to - paint.from;
    const float len2 = glm::dot(axis, axis);
    if (len2 <= 0.f) return paint.a;
    const float t = glm::clamp(glm::dot(p - paint.from, axis) / len2, 0.f, 1.f);
    return glm::mix(paint.a, paint.b, t);
}

namespace {

// Pixels a side of the blocks the rasteriser first classifies by one distance at their centre, and of the
// smallest blocks it splits them into before measuring every pixel.
constexpr int kBlock = 8;
constexpr int kLeaf = 2;

// Whether a shape's distance is a true Euclidean one (it changes by at most the distance moved), so one
// distance bounds a whole block. The ellipse's is an approximation.
bool HasExactDistance(const VectorImage::Shape& s) { return s.kind != VectorImage::Kind::Ellipse; }

}  // namespace

std::vector<std::uint8_t> VectorImage::Rasterise(int width, int height, Sampling sampling) const {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<float> acc(count * 4, 0.f);
    if (count && size_.x > 0.f && size_.y > 0.f) {
        const glm::vec2 scale(static_cast<float>(width) / size_.x, static_cast<float>(height) / size_.y);
        // Distances are measured in design units and turned into pixels for the one-pixel edge ramp.
        const float toPixels = 0.5f * (scale.x + scale.y);
        auto point = [&](float x, float y) { return glm::vec2(x / scale.x, size_.y - y / scale.y); };
        for (const Shape& s : shapes_) {
            const Box b = BoundsOf(s);
            const int x0 = std::max(0, static_cast<int>(std::floor(b.min.x * scale.x)) - 1);
            const int x1 = std::min(width, static_cast<int>(std::ceil(b.max.x * scale.x)) + 1);
            const int y0 = std::max(0, static_cast<int>(std::floor((size_.y - b.max.y) * scale.y)) - 1);
            const int y1 = std::min(height, static_cast<int>(std::ceil((size_.y - b.min.y) * scale.y)) + 1);
            const float outline = s.outlineWidth * toPixels;
            const float ramp = std::max(1.f, s.blur * toPixels);
            // Beyond these pixel distances the outline and the fill cover a pixel not at all, or wholly.
            const float clearFrom = std::max(0.5f * ramp, outline > 0.f ? outline + 0.5f : 0.f);
            const float solidTo = std::min(-0.5f * ramp, outline > 0.f ? outline - 0.5f : 0.f);
            auto paint = [&](int x, int y, float d) {
                const glm::vec2 p = point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                float* dst = &acc[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
                if (outline > 0.f) Blend(dst, s.outlineColor, glm::clamp(0.5f - (d - outline), 0.f, 1.f));
                Blend(dst, ColorAt(s.paint, p), glm::clamp(0.5f - d / ramp, 0.f, 1.f));
            };
            auto exact = [&](int x, int y) {
                paint(x, y, Distance(s, point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) * toPixels);
            };
            if (sampling == Sampling::EveryPixel || !HasExactDistance(s)) {
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) exact(x, y);
                }
                continue;
            }
            // A block is classified by one distance at its centre: wholly clear, wholly covered, or else
            // split into quarters, down to blocks of two pixels a side, which are measured pixel by pixel.
            auto cover = [&](auto& self, int bx, int by, int ex, int ey) -> void {
                // Every pixel centre of the block lies within `reach` of the block's centre.
                const float cx = 0.5f * static_cast<float>(bx + ex), cy = 0.5f * static_cast<float>(by + ey);
                const glm::vec2 half(0.5f * static_cast<float>(ex - bx - 1) / scale.x,
                                     0.5f * static_cast<float>(ey - by - 1) / scale.y);
                const float reach = glm::length(half) * toPixels + 0.01f;  // and a margin for rounding
                const float d = Distance(s, point(cx, cy)) * toPixels;
                if (d - reach >= clearFrom) return;
                if (d + reach <= solidTo) {
                    for (int y = by; y < ey; ++y) {
                        for (int x = bx; x < ex; ++x) paint(x, y, solidTo);
                    }
                    return;
                }
                if (ex - bx <= kLeaf && ey - by <= kLeaf) {
                    for (int y = by; y < ey; ++y) {
                        for (int x = bx; x < ex; ++x) exact(x, y);
                    }
                    return;
                }
                const int mx = ex - bx > kLeaf ? (bx + ex) / 2 : ex, my = ey - by > kLeaf ? (by + ey) / 2 : ey;
                self(self, bx, by, mx, my);
                if (mx < ex) self(self, mx, by, ex, my);
                if (my < ey) self(self, bx, my, mx, ey);
                if (mx < ex && my < ey) self(self, mx, my, ex, ey);
            };
            for (int by = y0; by < y1; by += kBlock) {
                for (int bx = x0; bx < x1; bx += kBlock) cover(cover, bx, by, std::min(bx + kBlock, x1), std::min(by + kBlock, y1));
            }
        }
    }
    std::vector<std::uint8_t> out(count * 4, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const float a = acc[i * 4 + 3];
        for (int c = 0; c < 3; ++c) {
            const float straight = a > 0.f ? acc[i * 4 + static_cast<std::size_t>(c)] / a : 0.f;
            out[i * 4 + static_cast<std::size_t>(c)] = ToByte(straight);
        }
        out[i * 4 + 3] = ToByte(a);
    }
    return out;
}

}  // namespace platform
