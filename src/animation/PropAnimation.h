// A decoration on locked land that goes away when its expansion opens: shrinks out after a random delay,
// or vanishes at once.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec2.hpp>

namespace Agrimo {

class PropAnimation : public platform::Component {
public:
    static constexpr float HideDuration = 0.25f;

    // --- Authored: the delay before shrinking is drawn in [delay.x, delay.y] seconds.
    glm::vec2 delay{0.f, 0.f};

    // Scales to zero (InBack) after the delay, then deactivates the object.
    void Hide();
    void InstantHide();
};

}  // namespace Agrimo
