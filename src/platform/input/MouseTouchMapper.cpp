#include "platform/input/MouseTouchMapper.h"

namespace platform {

void MouseTouchMapper::SetButton(bool down) {
    if (down && !buttonDown_) pressLatched_ = true;
    buttonDown_ = down;
}

void MouseTouchMapper::AddWheel(float notches) {
    pendingNotches_ += notches;
    script_.Scroll(notches);
}

void MouseTouchMapper::Poll(InputFrame& frame, double unscaledDeltaTime) {
    // The script is busy only while a pinch plays; the button's finger waits for it.
    if (script_.IsIdle()) {
        const bool wantDown = buttonDown_ || pressLatched_;
        pressLatched_ = false;
        if (script_.IsDown(0)) {
            if (buttonDown_) {
                script_.MoveTo(0, position_);
            } else {
                script_.Release(0);
            }
        } else if (wantDown) {
            script_.Press(0, position_);
        } else if (pendingNotches_ >= 1.f || pendingNotches_ <= -1.f) {
            const float direction = pendingNotches_ > 0.f ? 1.f : -1.f;
            pendingNotches_ -= direction;
            // One frame down, one frame moved (the zoom step), one frame lifted.
            script_.Pinch(position_, pinchDistance, pinchDistance + direction * pinchStep, 1, PinchFirstId);
        }
    }
    script_.Poll(frame, unscaledDeltaTime);
}

}  // namespace platform
