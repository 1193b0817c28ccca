// Dresses a land piece's template: its slab (the ground visual with the production sweep), the models of
// its kind (hive and bees, wheat, chickens and coop, apple tree, tomato plants, pond and fish, cow) with the
// animation behaviour and state machines that move them, and its effects. The merge pieces of each kind get
// the matching bridge and filler look.
#pragma once

#include "core/Types.h"

#include <glm/vec2.hpp>

#include <vector>

namespace platform {
class SceneObject;
}

class Diorama;

namespace Agrimo {

class DioramaMergePart;

class LandDressing {
public:
    // `rotating` is the piece's turning part, whose "Unit" children stand on `cells` tileSize apart.
    static void Dress(Diorama& piece, platform::SceneObject& rotating, Type type,
                      const std::vector<glm::ivec2>& cells, float tileSize);
    // A bridge for a gap along z between two cells (turned by the group for gaps along x).
    static void DressBridge(DioramaMergePart& part, Type type, float tileSize);
    // Side of a land's ground on a tile.
    static float GroundSize(float tileSize);
};

}  // namespace Agrimo
