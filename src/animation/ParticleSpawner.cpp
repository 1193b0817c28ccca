/*
 * Takes effect instances from the engine's object pool; without a given position the object's own
 * is used.
 */
#include "animation/ParticleSpawner.h"

#include "platform/core/Engine.h"
#include "platform/pool/ObjectPool.h"

namespace Agrimo {

platform::SceneObject* ParticleSpawner::Spawn() { return Spawn(GetTransform().Position()); }

platform::SceneObject* ParticleSpawner::Spawn(const glm::vec3& position) {
    if (!particle) return nullptr;
    // glm::quat takes w first, so this is the identity rotation.
    return &GetEngine().GetService<platform::ObjectPool>().Spawn(particle, position, glm::quat(1.f, 0.f, 0.f, 0.f),
                                                                 &GetSceneObject());
}

}  // namespace Agrimo
