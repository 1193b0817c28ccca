// Builds the low-poly, flat-shaded models of the game's look: shapes are added one after another, each with
// its own colours, under a placement (position, turn, scale), and Build gives one shared mesh. Every
// triangle gets vertices of its own, so faces stay hard and keep their colour.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Mesh;
}

namespace Agrimo {

class MeshBuilder {
public:
    using Color = glm::vec4;

    explicit MeshBuilder(std::string name) : name_(std::move(name)) {}

    // Shapes added from now on are scaled, then turned (Euler degrees, y last), then moved to position.
    MeshBuilder& Place(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.f),
                       const glm::vec3& scale = glm::vec3(1.f));
    MeshBuilder& ResetPlacement();

    // A face is seen from the side its corners turn anticlockwise (cross(b - a, c - a) points at the viewer):
    // the renderer culls faces turned away, so closed shapes face outwards and a single face must face
    // where it is seen from.
    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const Color& color);
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const Color& color);
    // A box standing on its base centre; the top may have a colour of its own.
    void Box(const glm::vec3& base, const glm::vec3& size, const Color& sides, const Color& top);
    void Box(const glm::vec3& base, const glm::vec3& size, const Color& color) {
        Box(base, size, color, color);
    }
    // A box with its top edges and its vertical edges cut at 45 degrees by `bevel`.
    void BevelBox(const glm::vec3& base, const glm::vec3& size, float bevel, const Color& sides,
                  const Color& top);
    // A cylinder or a truncated cone standing on its base centre, with `segments` sides.
    void Frustum(const glm::vec3& base, float bottomRadius, float topRadius, float height, int segments,
                 const Color& sides, const Color& top);
    void Cylinder(const glm::vec3& base, float radius, float height, int segments, const Color& sides,
                  const Color& top) {
        Frustum(base, radius, radius, height, segments, sides, top);
    }
    void Cone(const glm::vec3& base, float radius, float height, int segments, const Color& color) {
        Frustum(base, radius, 0.f, height, segments, color, color);
    }
    // How many facets a round shape gets. Low is for details a few pixels across (flower heads, grains),
    // where more facets look the same and only add triangles, which a software rasteriser pays for per frame.
    enum class Detail { Full, Low };
    // A faceted ellipsoid around its centre.
    void Sphere(const glm::vec3& centre, const glm::vec3& radii, const Color& color,
                Detail detail = Detail::Full) {
        Blob(centre, radii, 0.f, 0u, color, detail);
    }
    // A lumpy sphere: each vertex moved in or out by up to `lumpiness` of the radius, the same for a seed.
    void Blob(const glm::vec3& centre, const glm::vec3& radii, float lumpiness, std::uint32_t seed,
              const Color& color, Detail detail = Detail::Full);
    // A flat rectangle lying on y = base.y, facing up.
    void Plate(const glm::vec3& base, float sizeX, float sizeZ, const Color& color);

    std::size_t TriangleCount() const { return vertices_.size() / 3; }
    std::shared_ptr<platform::Mesh> Build() const;

    // The mesh named `name`, built by `build` the first time it is asked for and shared from then on.
    static std::shared_ptr<platform::Mesh> Cached(const std::string& name,
                                                  const std::function<void(MeshBuilder&)>& build);

private:
    glm::vec3 Apply(const glm::vec3& p) const;
    void Grid(const std::vector<glm::vec3>& points, int rings, int segments, const Color& color);

    std::string name_;
    glm::mat4 placement_{1.f};
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec4> colors_;
};

}  // namespace Agrimo
