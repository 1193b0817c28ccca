/*
 * Moves a hand image with the primary pointer and swaps its sprite on press and release; without
 * an InputManager it stays put.
 */
#include "onboarding/HandTutorialFollow.h"

#include "input/InputManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"

#include <glm/vec3.hpp>

namespace Agrimo {

void HandTutorialFollow::OnUpdate() {
    const auto* input = InputManager::Instance();
    if (!input) return;
    const FingerRouter::Pointer& pointer = input->Fingers().PrimaryPointerState();
    if (auto* icon = handIcon.Get()) {
        if (pointer.held) {
            icon->sprite = handClicked;
        } else if (pointer.released) {
            icon->sprite = handIdle;
        }
    }
    // A pointer at (100, 200) puts the hand at (120, 140).
    const glm::vec2 p = pointer.position;
    GetTransform().SetPosition({p.x + OffsideX, p.y + OffsideY, 0.f});
}

}  // namespace Agrimo
