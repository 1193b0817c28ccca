// Holds its object at a fixed world rotation whatever its parents do (labels, shadows, upright props).
#pragma once

#include "platform/core/Component.h"

#include <glm/vec3.hpp>

namespace Agrimo {

class KeepRotation : public platform::Component {
public:
    // --- Authored: Euler degrees.
    glm::vec3 startRotation{0.f};

protected:
    // Late, so that it wins over tweens and animators that turned a parent this frame.
    void OnLateUpdate() override;
};

}  // namespace Agrimo
