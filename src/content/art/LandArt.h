// The art builders of the land kinds, registered by name: an authored land names the builder that dresses
// its pieces and the pieces joining the cells of its groups. The shipped builders are registered on first
// use (LandDressing::RegisterShipped); others, a test's stub for instance, register themselves before the
// content is loaded.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class SceneObject;
}

class Diorama;

namespace Agrimo {

class DioramaMergePart;

// The colours a slab of a kind is drawn in, and the decoration scattered over each of its cells.
struct SlabLook {
    enum class Decoration { Tufts, Furrows, Straw };
    std::string name;     // names its meshes and its ground material
    glm::vec4 top{1.f};   // the slab's top
    glm::vec4 fillTint{1.3f, 1.2f, 0.7f, 1.f};  // the production sweep, multiplying the ground's colour
    Decoration decoration = Decoration::Tufts;
};

class LandArt {
public:
    // `rotating` is the piece's turning part, whose "Unit" children stand on `cells` tileSize apart.
    using DressPiece = std::function<void(Diorama& piece, platform::SceneObject& rotating,
                                          const std::vector<glm::ivec2>& cells, float tileSize)>;
    // A bridge for a gap along z between two cells (turned by the group for gaps along x); also the filler.
    using DressBridge = std::function<void(DioramaMergePart& part, float tileSize)>;
    struct Builder {
        DressPiece piece;
        DressBridge bridge;
    };

    // A later registration under the same name replaces the earlier one.
    static void Register(const std::string& name, Builder builder);
    static const Builder* Find(std::string_view name);
};

}  // namespace Agrimo
