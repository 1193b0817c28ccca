// Turns a desktop mouse into touches for the window backends: the left button is one finger (id 0) and
// every wheel notch plays a short two-finger pinch around the cursor (fingers opening for a notch away from
// the user, closing for one towards), so code written for touch screens zooms with the wheel as well.
#pragma once

#include "platform/input/InputSource.h"
#include "platform/input/ScriptedInput.h"

#include <glm/vec2.hpp>

namespace platform {

class MouseTouchMapper final : public InputSource {
public:
    // Finger ids of the pinch; the button's finger is 0.
    static constexpr int PinchFirstId = 1;

    // Distance between the pinch fingers when they come down, and how far one notch moves them, in pixels.
    float pinchDistance = 200.f;
    float pinchStep = 20.f;

    // The backend reports the mouse as its window system delivers it (screen pixels, origin bottom-left).
    void SetPosition(const glm::vec2& position) { position_ = position; }
    void SetButton(bool down);
    void AddWheel(float notches);

    // Notches still waiting to be played as pinches, one pinch (three frames) per notch. The finger of the
    // button and the pinch fingers never overlap, as three fingers would make another gesture: notches wait
    // while the button is held, and a press during a pinch comes down once the pinch has lifted (a click that
    // ends before that still gives a one-frame tap).
    float PendingNotches() const { return pendingNotches_; }

    void Poll(InputFrame& frame, double unscaledDeltaTime) override;

private:
    ScriptedInput script_;
    glm::vec2 position_{0.f};
    bool buttonDown_ = false;
    bool pressLatched_ = false;  // the button went down since the last frame
    float pendingNotches_ = 0.f;
};

}  // namespace platform
