// Reads the raw touches once a frame and decides what they mean beyond the presses the pieces receive
// themselves: one sliding finger pans the camera, two fingers zoom it, a short tap in the Selection state
// validates the selected piece, two quick taps on bare ground glide the camera back over the farm. It also owns the selected piece, which moves the game between Gameplay and
// Selection, and answers whether a press may start on a piece at all.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/core/Handle.h"
#include "platform/input/PointerEventData.h"
#include "platform/input/Touch.h"

#include <glm/vec2.hpp>

#include <vector>

namespace Agrimo {

class GridObject;

class InputManager : public platform::Component, public platform::GlobalInstance<InputManager> {
public:
    static constexpr float MinPanDelta = 5.f;   // pixels a finger must move in a frame to pan
    static constexpr float MinHoldTime = 0.1f;  // seconds of touch before a slide pans, and the tap limit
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

    bool IsDraggingObject() const { return isDraggingObject_; }
    void SetIsDraggingObject(bool value) { isDraggingObject_ = value; }
    GridObject* CurrentTouchedObject() const { return currentTouchedObject_.Get(); }
    void SetCurrentTouchedObject(GridObject* value);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void MoveCamera(const platform::Touch& touch);
    void ZoomCamera(const platform::Touch& firstTouch, const platform::Touch& secondTouch);
    // Whether any of these hits is on the interface layers.
    static bool AnyInterfaceIn(const std::vector<platform::PointerHit>& hits);
    // Whether nothing among these hits under the pointer answers a press: no interface, no piece, no
    // pressable volume.
    static bool IsBareGround(const std::vector<platform::PointerHit>& hits);
    void OnGroundTap(const platform::Touch& touch);

    float _lastPinchDistance = 0.f;
    float _holdTime = 0.f;
    platform::Handle<GridObject> _currentSelectedDiorama;
    bool _isPointingOverUIElement = false;
    bool isDraggingObject_ = false;
    platform::Handle<GridObject> currentTouchedObject_;
    bool touchOnBareGround_ = false;  // the current touch began where nothing answers a press
    bool touchPanned_ = false;
    double lastGroundTapAt_ = -1.0;   // real time of the last tap on bare ground; negative: none pending
    glm::vec2 lastGroundTapPosition_{0.f};
    static inline std::vector<platform::PointerHit> _rayCasts;
};

}  // namespace Agrimo
