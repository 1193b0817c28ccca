// Base of the animation behaviours of the land kinds: the land piece tells it about its life (spawn,
// release), its drags, its production and its boost. The base reacts to nothing; each land kind's behaviour
// overrides what it animates.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec3.hpp>

namespace Agrimo {

class DioramaAnimation : public platform::Component {
public:
    virtual void OnSpawn() {}
    virtual void OnRelease() {}
    virtual void OnBeginDrag() {}
    virtual void OnDrag(const glm::vec3& /*position*/) {}
    virtual void OnEndDrag() {}
    virtual void Produce() {}
    virtual void OnBoost(bool /*isBoosted*/) {}
};

}  // namespace Agrimo
