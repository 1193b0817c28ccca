// A hand image that follows the primary pointer on screen, pressed while the pointer is held; for recorded
// demonstrations of the game. Nothing in the game refers to it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace platform {
class Image;
}  // namespace platform

namespace Agrimo {

class HandTutorialFollow : public platform::Component {
public:
    // Screen pixels from the pointer to the hand, so the fingertip sits on the pointer.
    static constexpr float OffsideX = 20.f;
    static constexpr float OffsideY = -60.f;

    // --- Authored
    std::string handIdle;
    std::string handClicked;
    platform::Handle<platform::Image> handIcon;

protected:
    void OnUpdate() override;
};

}  // namespace Agrimo
