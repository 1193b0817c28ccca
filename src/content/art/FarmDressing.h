// Dresses a farm built from its record: the lawn under the grid, the grid lines shown while a land is
// selected, the look of every locked expansion (its ground, props that shrink away when it opens, a sign
// with its level and lock, confetti), the rocks of border blocks and the truck with its departure.
#pragma once

#include "content/GameContent.h"

namespace platform {
class SceneObject;
}

namespace Agrimo {

class FarmDressing {
public:
    // Runs on a farm root whose grid, progression, blocks and truck exist, before their creation calls.
    static void Dress(platform::SceneObject& farmRoot, const FarmRecord& farm);
};

}  // namespace Agrimo
