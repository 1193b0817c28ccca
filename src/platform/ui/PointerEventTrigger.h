// Hands the pointer events its object receives to whoever subscribed, so a widget can react to presses and
// drags without being a handler itself. While the component is disabled (or its object inactive) it passes
// nothing on.
#pragma once

#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/input/PointerHandlers.h"

namespace platform {

class PointerEventTrigger final : public Component,
                                  public PointerDownHandler,
                                  public PointerUpHandler,
                                  public PointerExitHandler,
                                  public BeginDragHandler,
                                  public DragHandler,
                                  public EndDragHandler {
public:
    Event<const PointerEventData&> PointerDown;
    Event<const PointerEventData&> PointerUp;
    Event<const PointerEventData&> PointerExit;
    Event<const PointerEventData&> BeginDrag;
    Event<const PointerEventData&> Drag;
    Event<const PointerEventData&> EndDrag;

    void OnPointerDown(const PointerEventData& e) override { Pass(PointerDown, e); }
    void OnPointerUp(const PointerEventData& e) override { Pass(PointerUp, e); }
    void OnPointerExit(const PointerEventData& e) override { Pass(PointerExit, e); }
    void OnBeginDrag(const PointerEventData& e) override { Pass(BeginDrag, e); }
    void OnDrag(const PointerEventData& e) override { Pass(Drag, e); }
    void OnEndDrag(const PointerEventData& e) override { Pass(EndDrag, e); }

private:
    void Pass(Event<const PointerEventData&>& event, const PointerEventData& e) {
        if (IsActiveAndEnabled() && !IsBeingDestroyed()) event.Raise(e);
    }
};

}  // namespace platform
