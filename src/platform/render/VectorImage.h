// A picture described as a list of filled shapes (circles, ellipses, rounded rectangles, polygons and
// strokes) in a design box of its own units, painted in order with flat colours or linear gradients and an
// optional outline, and rasterised with anti-aliased edges at any pixel size. Sliced pictures name a border
// that keeps its size when the picture is stretched.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

class VectorImage {
public:
    // A flat colour (from == to) or a gradient from colour `a` at point `from` to colour `b` at point `to`.
    struct Paint {
        glm::vec4 a{1.f};
        glm::vec4 b{1.f};
        glm::vec2 from{0.f};
        glm::vec2 to{0.f};
    };
    enum class Kind { Circle, Ellipse, RoundedRect, Polygon, Stroke };
    struct Shape {
        Kind kind = Kind::Circle;
        // Circle and ellipse: centre and radii (x == y for a circle). Rounded rectangle: centre, half size
        // and corner radius.
        glm::vec2 center{0.f};
        glm::vec2 radii{0.f};
        float cornerRadius = 0.f;
        // Polygon corners (either winding), or the stroke's polyline; `closed` joins its ends.
        std::vector<glm::vec2> points;
        float width = 0.f;  // stroke width
        bool closed = false;
        Paint paint;
        // Width of the edge's soft ramp in design units (0: a crisp, anti-aliased edge); for shadows and glows.
        float blur = 0.f;
        // Drawn around the shape's edge, outside it, before its fill.
        float outlineWidth = 0.f;
        glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
    };

    // y grows upwards, as on screen; (0, 0) is the bottom-left of the design box.
    VectorImage(float width = 100.f, float height = 100.f) : size_(width, height) {}

    glm::vec2 Size() const { return size_; }
    // Border of a sliced picture in design units (left, bottom, right, top); zero when it is not sliced.
    glm::vec4 Border() const { return border_; }
    VectorImage& SetBorder(const glm::vec4& border) {
        border_ = border;
        return *this;
    }

    // Shape builders; each returns the shape added, for an outline or a gradient.
    Shape& Circle(glm::vec2 center, float radius, const glm::vec4& color);
    Shape& Ellipse(glm::vec2 center, glm::vec2 radii, const glm::vec4& color);
    Shape& RoundedRect(glm::vec2 min, glm::vec2 max, float cornerRadius, const glm::vec4& color);
    Shape& Polygon(std::vector<glm::vec2> points, const glm::vec4& color);
    Shape& Stroke(std::vector<glm::vec2> points, float width, const glm::vec4& color, bool closed = false);
    const std::vector<Shape>& Shapes() const { return shapes_; }
    // Paints another picture's shapes over this one, scaled about its origin and then moved by offset.
    void Append(const VectorImage& other, glm::vec2 offset, float scale = 1.f);

    // How the edge distance is measured: once per block of pixels where a block lies wholly inside or
    // outside a shape (the same pixels, far fewer distances), or at every pixel (the plain reference).
    enum class Sampling { Blocks, EveryPixel };
    // Straight-alpha RGBA pixels, rows from the top, of the picture scaled to width x height pixels.
    std::vector<std::uint8_t> Rasterise(int width, int height, Sampling sampling = Sampling::Blocks) const;

    // Signed distance from a point to the shape's edge in design units, negative inside.
    static float Distance(const Shape& shape, glm::vec2 p);
    static glm::vec4 ColorAt(const Paint& paint, glm::vec2 p);
    // A channel clamped to [0, 1] as a byte, rounded to the nearest (halves away from zero).
    static std::uint8_t ToByte(float unit);
    // A gradient paint between two points of the design box.
    static Paint Gradient(const glm::vec4& a, glm::vec2 from, const glm::vec4& b, glm::vec2 to) {
        return Paint{a, b, from, to};
    }

private:
    Shape& Add(Shape shape);

    glm::vec2 size_;
    glm::vec4 border_{0.f};
    std::vector<Shape> shapes_;
};

}  // namespace platform
