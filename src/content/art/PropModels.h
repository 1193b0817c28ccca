// The meshes of the farm around the lands: its lawn, grid lines and tile markers, the props of locked
// expansions and their signs, the rocks of border blocks and the truck. Built once each and shared.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>

namespace platform {
class Mesh;
}

namespace Agrimo {

class PropModels {
public:
    using MeshRef = std::shared_ptr<platform::Mesh>;

    // The farm's lawn, `extent` wide, its top at y = 0, inside wide meadows that fill the view.
    static MeshRef Lawn(glm::vec2 extent);
    // A dirt road `length` long along z, for the truck.
    static MeshRef Road(float length);
    // Lines between the cells of a columns x rows grid of `tile` spacing, centred on the origin.
    static MeshRef GridLines(int columns, int rows, float tile);
    // A flat rounded plate `size` wide; white, so the marker's colour shows as it is.
    static MeshRef TilePlate(float size);
    // A plain white plate, for an expansion's ground that its renderer colours.
    static MeshRef Patch(glm::vec2 extent);

    static MeshRef Bush(std::uint32_t seed);
    static MeshRef Rock(std::uint32_t seed);
    static MeshRef Stump();
    static MeshRef Pine();
    static MeshRef SignBoard();
    static MeshRef Padlock();
    static MeshRef OpenSign();
    static MeshRef RockPile();
    // The truck, nose towards +x; its wheels are a separate mesh so they can turn.
    static MeshRef TruckBody();
    static MeshRef Wheel();
    static MeshRef Crate();
};

}  // namespace Agrimo
