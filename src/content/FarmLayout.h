// Lays a farm's expansions and border blocks out over its grid from the authored rectangles of cells (one
// scene object per block under the farm's root, named after its record, registered with the farm's grid
// progression in record order) and places the farm's truck. Used by the farm template, after the grid
// manager and progression exist.
#pragma once

#include "content/GameContent.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {
class SceneObject;
}  // namespace platform

namespace Agrimo {

class GridManager;

class FarmLayout {
public:
    // Height of an expansion's sign over its ground.
    static constexpr float SignHeight = 1.5f;

    // Needs a GridManager and a GridProgression on farmRoot; does nothing without them.
    static void Build(platform::SceneObject& farmRoot, const FarmRecord& farm);
    // The centre of a rectangle of cells in the grid's local space, by the grid's authored size and spacing
    // (valid before the tiles exist).
    static glm::vec3 CellsCentre(const GridManager& grid, glm::ivec2 cell, glm::ivec2 size);
};

}  // namespace Agrimo
