// A pressable control: Clicked is raised when a press that began on the button while it was interactable is
// released over it and the button is still interactable. Interactable means the flag is set, the component
// is enabled on an active object, and no canvas group above forbids interaction.
#pragma once

#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/input/PointerHandlers.h"

namespace platform {

class Button final : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerExitHandler,
                     public PointerClickHandler {
public:
    bool interactable = true;
    Event<> Clicked;

    bool IsInteractable() const;
    // Held down by a pointer that is still over it; for the renderer's pressed look.
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    bool pressed_ = false;
    bool armed_ = false;  // the current press began while interactable
};

}  // namespace platform
