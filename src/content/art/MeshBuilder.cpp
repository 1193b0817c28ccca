/*
 * Collects triangles as plain lists of corners and colours, then turns them into a mesh. Every
 * shape ends up in Triangle, which moves the corners by the current placement as they are added,
 * so a later Place or ResetPlacement leaves earlier shapes where they are. Build then derives one
 * normal per triangle from the moved corners. Cached wraps the whole round: it makes a builder,
 * lets the caller fill it, and keeps the result under its name.
 */
#include "content/art/MeshBuilder.h"

#include "platform/render/Mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace Agrimo {

namespace {

// A small hash so a blob's lumps depend only on its seed and the vertex.
float Noise(std::uint32_t seed, std::uint32_t i) {
    // Unsigned arithmetic wraps, so large seeds are fine. The low 16 bits are mapped to -1..1: 0
    // gives -1 and 65535 gives 1.
    std::uint32_t x = seed * 747796405u + i * 2891336453u + 12345u;
    x ^= x >> 16;
    x *= 2246822519u;
    x ^= x >> 13;
    return static_cast<float>(x & 0xffffu) / 65535.f * 2.f - 1.f;
}

}  // namespace

MeshBuilder& MeshBuilder::Place(const glm::vec3& position, const glm::vec3& eulerDegrees,
                                const glm::vec3& scale) {
    // Each glm call multiplies on the right, so the last one acts on a point first: scale, then
    // the turn about z, then x, then y, then the move. The result replaces the old placement; two
    // calls do not add up.
    glm::mat4 m = glm::translate(glm::mat4(1.f), position);
    m = glm::rotate(m, glm::radians(eulerDegrees.y), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(eulerDegrees.x), glm::vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(eulerDegrees.z), glm::vec3(0, 0, 1));
    placement_ = glm::scale(m, scale);
    return *this;
}

MeshBuilder& MeshBuilder::ResetPlacement() {
    placement_ = glm::mat4(1.f);
    return *this;
}

glm::vec3 MeshBuilder::Apply(const glm::vec3& p) const {
    return glm::vec3(placement_ * glm::vec4(p, 1.f));
}

void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const Color& color) {
    // A mirroring placement reverses the turn of the corners; swapping two keeps the face turned outwards.
    if (glm::determinant(glm::mat3(placement_)) < 0.f)
        vertices_.insert(vertices_.end(), {Apply(a), Apply(c), Apply(b)});
    else
        vertices_.insert(vertices_.end(), {Apply(a), Apply(b), Apply(c)});
    colors_.insert(colors_.end(), {color, color, color});
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const Color& color) {
    Triangle(a, b, c, color);
    Triangle(a, c, d, color);
}

void MeshBuilder::Box(const glm::vec3& base, const glm::vec3& size, const Color& sides, const Color& top) {
    // p takes x and z as -1 or 1, hence the halves, but y as 0 or 1, hence the full height. A size
    // of {2, 1, 4} reaches x = ±1 and z = ±2.
    const glm::vec3 h{0.5f * size.x, size.y, 0.5f * size.z};
    auto p = [&](float x, float y, float z) { return base + glm::vec3(x * h.x, y * h.y, z * h.z); };
    Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), top);
    Quad(p(-1, 0, -1), p(1, 0, -1), p(1, 0, 1), p(-1, 0, 1), sides);
    Quad(p(1, 0, -1), p(1, 1, -1), p(1, 1, 1), p(1, 0, 1), sides);
    Quad(p(-1, 0, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, 0, -1), sides);
    Quad(p(1, 0, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, 0, 1), sides);
    Quad(p(-1, 0, -1), p(-1, 1, -1), p(1, 1, -1), p(1, 0, -1), sides);
}

void MeshBuilder::BevelBox(const glm::vec3& base, const glm::vec3& size, float bevel, const Color& sides,
                           const Color& top) {
    // A cut larger than the height or half a side would make the outline cross itself. A 0.1 bevel
    // on a box 0.03 high becomes 0.03, and its upright walls shrink to nothing.
    const float hx = 0.5f * size.x, hz = 0.5f * size.z, b = std::min({bevel, hx, hz, size.y});
    const float yTop = base.y + size.y, yMid = yTop - b, yBot = base.y;
    // The outline of the cut box, going round once: two points per side.
    const glm::vec2 ring[8] = {{hx - b, -hz}, {hx, -hz + b}, {hx, hz - b},   {hx - b, hz},
                               {-hx + b, hz}, {-hx, hz - b}, {-hx, -hz + b}, {-hx + b, -hz}};
    auto at = [&](const glm::vec2& q, float y) { return glm::vec3(base.x + q.x, y, base.z + q.y); };
    // The top, inset by the bevel on every side.
    const glm::vec2 inset[8] = {{hx - b, -hz + b}, {hx - b, -hz + b}, {hx - b, hz - b},   {hx - b, hz - b},
                                {-hx + b, hz - b}, {-hx + b, hz - b}, {-hx + b, -hz + b}, {-hx + b, -hz + b}};
    Quad(at(inset[0], yTop), at(inset[6], yTop), at(inset[4], yTop), at(inset[2], yTop), top);
    const Color slope = glm::mix(top, sides, 0.35f);
    // The points of inset come in equal pairs, written with the same expressions so that == holds
    // exactly: 0 and 1 match and give a corner triangle, 1 and 2 differ and give a side quad.
    for (int i = 0; i < 8; ++i) {
        const int j = (i + 1) % 8;
        // Slopes from the top down to the ring: quads along the sides, triangles at the corners.
        if (inset[i] == inset[j])
            Triangle(at(inset[i], yTop), at(ring[j], yMid), at(ring[i], yMid), slope);
        else
            Quad(at(inset[i], yTop), at(inset[j], yTop), at(ring[j], yMid), at(ring[i], yMid), slope);
        Quad(at(ring[i], yMid), at(ring[j], yMid), at(ring[j], yBot), at(ring[i], yBot), sides);
    }
    for (int i = 1; i + 1 < 8; ++i)
        Triangle(at(ring[0], yBot), at(ring[i], yBot), at(ring[i + 1], yBot), sides);
}

void MeshBuilder::Frustum(const glm::vec3& base, float bottomRadius, float topRadius, float height,
                          int segments, const Color& sides, const Color& top) {
    segments = std::max(segments, 3);
    const glm::vec3 up = base + glm::vec3(0.f, height, 0.f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::two_pi<float>() * float(i) / float(segments);
        const float a1 = glm::two_pi<float>() * float(i + 1) / float(segments);
        const glm::vec3 d0{std::cos(a0), 0.f, std::sin(a0)}, d1{std::cos(a1), 0.f, std::sin(a1)};
        const glm::vec3 b0 = base + d0 * bottomRadius, b1 = base + d1 * bottomRadius;
        const glm::vec3 t0 = up + d0 * topRadius, t1 = up + d1 * topRadius;
        // A zero top radius makes a cone: each side is one triangle up to the tip, and there is no
        // lid. A quad here would add a triangle without area.
        if (topRadius > 0.f) {
            Quad(b0, t0, t1, b1, sides);
            Triangle(up, t1, t0, top);
        } else {
            Triangle(b0, up, b1, sides);
        }
        if (bottomRadius > 0.f) Triangle(base, b0, b1, sides);
    }
}

// Columns wrap with s % segments, so the last one closes against the first. The points of a pole
// row lie at one spot, so the end rows need one triangle per column and the rows between need two.
void MeshBuilder::Grid(const std::vector<glm::vec3>& points, int rings, int segments, const Color& color) {
    // points: (rings + 1) rows of (segments) points from the bottom pole row to the top pole row.
    auto p = [&](int r, int s) { return points[static_cast<std::size_t>(r * segments + (s % segments))]; };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            if (r == 0)
                Triangle(p(0, s), p(1, s), p(1, s + 1), color);
            else if (r == rings - 1)
                Triangle(p(r, s), p(r + 1, s), p(r, s + 1), color);
            else
                Quad(p(r, s), p(r + 1, s), p(r + 1, s + 1), p(r, s + 1), color);
        }
    }
}

void MeshBuilder::Blob(const glm::vec3& centre, const glm::vec3& radii, float lumpiness, std::uint32_t seed,
                       const Color& color, Detail detail) {
    const bool low = detail == Detail::Low;
    // Full comes to 7 + 7 + 3 * 7 * 2 = 56 triangles, Low to 5 + 5 + 5 * 2 = 20.
    const int rings = low ? 3 : 5, segments = low ? 5 : 7;
    std::vector<glm::vec3> points;
    for (int r = 0; r <= rings; ++r) {
        const float polar = glm::pi<float>() * float(r) / float(rings);
        for (int s = 0; s < segments; ++s) {
            // Alternate rows are turned half a step, which reads as facets rather than a globe.
            const float azimuth = glm::two_pi<float>() * (float(s) + 0.5f * float(r % 2)) / float(segments);
            const glm::vec3 d{std::sin(polar) * std::cos(azimuth), -std::cos(polar),
                              std::sin(polar) * std::sin(azimuth)};
            // Each pole is stored once per segment. Its copies skip the noise, as separate shifts
            // would pull them apart and tear the tip open. Elsewhere a lumpiness of 0.2 gives k
            // between 0.8 and 1.2.
            const bool pole = r == 0 || r == rings;
            const float k =
                1.f + (pole ? 0.f : lumpiness * Noise(seed, static_cast<std::uint32_t>(r * segments + s)));
            points.push_back(centre + d * radii * k);
        }
    }
    Grid(points, rings, segments, color);
}

void MeshBuilder::Plate(const glm::vec3& base, float sizeX, float sizeZ, const Color& color) {
    const float x = 0.5f * sizeX, z = 0.5f * sizeZ;
    Quad(base + glm::vec3(-x, 0, -z), base + glm::vec3(-x, 0, z), base + glm::vec3(x, 0, z),
         base + glm::vec3(x, 0, -z), color);
}

// The name alone is the key: for a known name build is not run, so everything that changes the
// shape must be part of the name. The map holds its own reference, so a mesh outlives its last
// user.
std::shared_ptr<platform::Mesh> MeshBuilder::Cached(const std::string& name,
                                                    const std::function<void(MeshBuilder&)>& build) {
    static std::map<std::string, std::shared_ptr<platform::Mesh>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    MeshBuilder b(name);
    build(b);
    return cache.emplace(name, b.Build()).first->second;
}

std::shared_ptr<platform::Mesh> MeshBuilder::Build() const {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = name_;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;
    normals.reserve(vertices_.size());
    indices.reserve(vertices_.size());
    for (std::size_t i = 0; i + 2 < vertices_.size(); i += 3) {
        // The corners are already placed, so the normal needs no turning or scaling of its own.
        glm::vec3 n = glm::cross(vertices_[i + 1] - vertices_[i], vertices_[i + 2] - vertices_[i]);
        const float len = glm::length(n);
        // A triangle without area has no direction; pointing it up avoids dividing by zero.
        n = len > 0.f ? n / len : glm::vec3(0.f, 1.f, 0.f);
        normals.insert(normals.end(), {n, n, n});
    }
    for (std::size_t i = 0; i < vertices_.size(); ++i) indices.push_back(static_cast<std::uint32_t>(i));
    mesh->SetVertices(vertices_);
    mesh->SetIndices(std::move(indices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(colors_);
    return mesh;
}

}  // namespace Agrimo
