// Spawns a pooled particle effect as a child of its object, here or at a given world position; an entry
// point for authored bindings (animation events, button callbacks).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Template.h"

#include <glm/vec3.hpp>

namespace platform {
class SceneObject;
}

namespace Agrimo {

class ParticleSpawner : public platform::Component {
public:
    // --- Authored: a poolable particle effect.
    platform::TemplateRef particle;

    // Without a template nothing is spawned and nullptr is returned.
    platform::SceneObject* Spawn();
    platform::SceneObject* Spawn(const glm::vec3& position);
};

}  // namespace Agrimo
