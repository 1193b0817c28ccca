/*
 * Turns templates into pooled pieces by two routes, and both hand an object without a grid object
 * back to the pool before announcing anything. The inventory route takes a template directly,
 * while the load route first looks one up by kind in the game resources. ObjectSpawned is raised
 * last, so its listeners run only after a spawn has succeeded.
 */
#include "grid/SpawnManager.h"

#include "core/GameResources.h"
#include "grid/GridObject.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/pool/ObjectPool.h"

#include <glm/gtc/quaternion.hpp>

namespace Agrimo {

namespace {
// The first component is w, which makes this the identity rotation.
const glm::quat kNoRotation{1.f, 0.f, 0.f, 0.f};
}

GridObject* SpawnManager::SpawnObject(const platform::TemplateRef& diorama, const glm::vec3& position) {
    if (!diorama) return nullptr;
    auto& pool = GetEngine().GetService<platform::ObjectPool>();
    platform::SceneObject& object = pool.Spawn(diorama, position, kNoRotation);
    auto* piece = object.GetComponent<GridObject>();
    if (!piece) {
        platform::Log::Warning("template \"{}\" has no grid object; not spawned", diorama->Name());
        pool.Release(object);
        return nullptr;
    }
    ObjectSpawned.Raise();
    return piece;
}

GridObject* SpawnManager::SpawnOnLoad(Agrimo::Type type, float yRotation, GridManager::Tile& tile) {
    const std::optional<FarmObjectList> entry = GetGridObjectsByType(type);
    if (!entry || !entry->farmButton) {
        platform::Log::Warning("saved grid piece of kind {} has no template; skipped", static_cast<int>(type));
        return nullptr;
    }
    auto& pool = GetEngine().GetService<platform::ObjectPool>();
    // The piece becomes a child of the tile's scene object; its saved rotation is handed over
    // separately below.
    platform::SceneObject& object =
        pool.Spawn(entry->farmButton, tile.GetTransform().Position(), kNoRotation, &tile.GetSceneObject());
    auto* piece = object.GetComponent<GridObject>();
    if (!piece) {
        platform::Log::Warning("template \"{}\" has no grid object; not spawned", entry->farmButton->Name());
        pool.Release(object);
        return nullptr;
    }
    piece->InitializeOnGrid(tile, yRotation);
    ObjectSpawned.Raise();
    return piece;
}

// The first entry of the kind wins and is returned as a copy. Missing resources give the same
// empty result as an unknown kind.
std::optional<FarmObjectList> SpawnManager::GetGridObjectsByType(Agrimo::Type type) const {
    auto* resources = GameResources::Instance();
    if (!resources) return std::nullopt;
    for (const FarmObjectList& entry : resources->FarmObjects()) {
        if (entry.type == type) return entry;
    }
    return std::nullopt;
}

}  // namespace Agrimo
