#include "onboarding/HandTutorialFollow.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Image.h"

#include <glm/vec3.hpp>

namespace Agrimo {

void HandTutorialFollow::OnUpdate() {
    const auto& input = GetEngine().GetService<platform::TouchInput>();
    if (auto* icon = handIcon.Get()) {
        if (input.PointerHeld()) {
            icon->sprite = handClicked;
        } else if (input.PointerReleasedThisFrame()) {
            icon->sprite = handIdle;
        }
    }
    const glm::vec2 p = input.PointerPosition();
    GetTransform().SetPosition({p.x + OffsideX, p.y + OffsideY, 0.f});
}

}  // namespace Agrimo
