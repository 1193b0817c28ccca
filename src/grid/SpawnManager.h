// The one place land pieces come into the world: out of the inventory bar under the finger, or back onto
// their saved tiles when a farm loads. Every piece comes from the object pool.
#pragma once

#include "core/FarmObjectList.h"
#include "core/Types.h"
#include "grid/GridManager.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/events/Event.h"

#include <glm/vec3.hpp>

#include <optional>

namespace Agrimo {

class GridObject;

class SpawnManager : public platform::Component {
public:
    // Raised after every successful spawn.
    platform::Event<> ObjectSpawned;

    // Spawns the piece template at position, unrotated, with no parent; returns its grid object (nullptr
    // when the template carries none; the spawned object then goes back to the pool).
    GridObject* SpawnObject(const platform::TemplateRef& diorama, const glm::vec3& position);
    // Restores one saved piece on tile and returns it (it registers after its load delay); a kind without a
    // template spawns nothing, raises nothing and gives nullptr.
    GridObject* SpawnOnLoad(Agrimo::Type type, float yRotation, GridManager::Tile& tile);

private:
    std::optional<FarmObjectList> GetGridObjectsByType(Agrimo::Type type) const;
};

}  // namespace Agrimo
