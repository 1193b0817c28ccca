// The one reader of the touches: once a frame, as soon as the touch input has them, it reads every finger into
// its FingerRouter, which hands each finger to its owner (a pressed or lifted piece, a card of the inventory
// bar, the camera) and decides the camera's gestures: one sliding finger pans, two fingers zoom, a short tap
// in the Selection state validates the selected piece, two quick taps on bare ground glide the camera back
// over the farm. It also owns the selected piece, which moves the game between Gameplay and Selection, and
// answers whether a press may start on a piece at all.
#pragma once

#include "input/FingerRouter.h"
#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/input/PointerEventData.h"
#include "platform/input/Touch.h"

#include <glm/vec2.hpp>

#include <vector>

namespace Agrimo {

class GridObject;

class InputManager : public platform::Component,
                     public platform::GlobalInstance<InputManager>,
                     private GestureSink {
public:
    static constexpr float MinPanDelta = FingerRouter::MinPanDelta;
    static constexpr float MinHoldTime = FingerRouter::MinHoldTime;
    static constexpr double DoubleTapTime = 0.35;     // most seconds between the ends of two taps of a double tap
    static constexpr float DoubleTapDistance = 60.f;  // most pixels between them

    // The piece being dragged or waiting for validation. Clearing it returns the game to Gameplay, setting
    // it enters Selection (each raises the state change only on a change).
    GridObject* CurrentSelectedDiorama() const { return _currentSelectedDiorama.Get(); }
    void SetCurrentSelectedDiorama(GridObject* value);

    // A press may start on diorama: no other piece is selected and the pointer is not over the interface.
    bool CanTouchDiorama(const GridObject* diorama) const;
    // Whether any interface element on the layers "UI" or "UiDiorama" lies under the primary pointer.
    static bool IsPointerOverUIElement();
    // Every hit under the primary pointer (interface first); the list is reused between calls.
    static const std::vector<platform::PointerHit>& GetEventSystemRaycastResults();

    // The frame's fingers and their owners: the only way the game reads touches.
    FingerRouter& Fingers() { return fingers_; }
    const FingerRouter& Fingers() const { return fingers_; }
    // A piece was lifted during the current gesture (until the first frame with no finger down).
    bool IsDraggingObject() const { return fingers_.PieceHolds(); }
    // The piece the current press began on.
    GridObject* CurrentTouchedObject() const { return fingers_.PressedPiece(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void ReadFingers();
    // GestureSink: what the router asks of the scene and the camera gestures it decides.
    Under WhatIsUnder() override;
    // Of one raycast's hits: an interface element on "UI" or "UiDiorama"; nothing that answers a press (no
    // interface, no piece, no pressable volume).
    static bool AnyInterfaceIn(const std::vector<platform::PointerHit>& hits);
    static bool IsBareGround(const std::vector<platform::PointerHit>& hits);
    void Pan(const platform::Touch& touch) override;
    void Zoom(bool zoomOut) override;
    void ValidateSelection() override;
    void TapGround(const platform::Touch& touch) override;

    FingerRouter fingers_;
    platform::Engine::HookId readHook_ = 0;
    platform::Handle<GridObject> _currentSelectedDiorama;
    double lastGroundTapAt_ = -1.0;   // real time of the last tap on bare ground; negative: none pending
    glm::vec2 lastGroundTapPosition_{0.f};
    static inline std::vector<platform::PointerHit> _rayCasts;
};

}  // namespace Agrimo
