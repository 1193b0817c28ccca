// Base of the animation behaviours of the land kinds: the land piece tells it about its life (spawn,
// release), its drags, its production and its boost, and each land kind's behaviour decides which animal,
// crop, tree or hive motion to fire. Idle and Build are the behaviours' own steps (rest pose, regrowth).
#pragma once

#include "platform/core/Component.h"

#include <glm/vec3.hpp>

namespace Agrimo {

class DioramaAnimation : public platform::Component {
public:
    virtual void Idle() = 0;
    // Once per diorama and harvest.
    virtual void Produce() = 0;
    virtual void Build() = 0;
    virtual void OnBeginDrag() = 0;
    // Every frame of a drag, with the dragged position.
    virtual void OnDrag(const glm::vec3& position) = 0;
    virtual void OnEndDrag() = 0;
    // Pool hooks of the diorama.
    virtual void OnSpawn() = 0;
    virtual void OnRelease() = 0;
    // true at every tap on the group, false when the boost ends.
    virtual void OnBoost(bool isBoosted) = 0;
};

}  // namespace Agrimo
