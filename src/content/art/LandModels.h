// The meshes of the lands: the ground slabs of each kind, the bridge and filler pieces that join a group's
// cells, and the animals, hive, bees, crops, trees, fruit and pond pieces standing on them. Each mesh is
// built once, on first use, and shared by every instance.
#pragma once

#include "content/art/LandArt.h"

#include <glm/vec2.hpp>

#include <memory>

namespace platform {
class Mesh;
}

namespace Agrimo {

class LandModels {
public:
    using MeshRef = std::shared_ptr<platform::Mesh>;

    // Height of a land's slab; its top is at y = 0 of the land.
    static constexpr float SlabHeight = 0.3f;
    static constexpr float Bevel = 0.08f;

    // A land's slab covering `extent` (x, z), centred on its origin, in the colours of its kind.
    static MeshRef Slab(const SlabLook& look, glm::vec2 extent);
    // A plain slab piece of a kind's colours, `extent` wide, for bridges and fillers.
    static MeshRef Joint(const SlabLook& look, glm::vec2 extent);
    // Decoration scattered over a cell of a kind: grass tufts, flowers, pebbles.
    static MeshRef Dressing(const SlabLook& look);

    static MeshRef Hive();
    static MeshRef Bee();
    static MeshRef FlowerPatch();
    static MeshRef WheatBunch();
    static MeshRef Coop();
    static MeshRef Chicken();
    static MeshRef Trough();
    static MeshRef FenceCorner();
    static MeshRef Cow();
    static MeshRef AppleTree();
    static MeshRef TomatoPlant();
    // A fruit of radius 1 around its origin, white so a renderer's colour ripens it.
    static MeshRef Fruit();
    static MeshRef Fish();
    // Pond pieces: the floor of a cell (its sweep shows through the water), the water surface, a straight
    // bank along +z of `length`, and a square corner bank.
    static MeshRef PondFloor(glm::vec2 extent);
    static MeshRef WaterSurface(glm::vec2 extent);
    static MeshRef Bank(float length);
    static MeshRef BankCorner();
    static MeshRef Reeds();
};

}  // namespace Agrimo
