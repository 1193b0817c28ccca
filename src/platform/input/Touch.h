// One finger on the screen as the touch input reports it for the current frame: its id, its phase, where it
// is in screen pixels (origin bottom-left, y up) and how far it moved since the previous frame.
#pragma once

#include <glm/vec2.hpp>

namespace platform {

enum class TouchPhase {
    Began,       // first frame of the touch
    Moved,       // its position changed this frame
    Stationary,  // down and not moved this frame
    Ended,       // lifted this frame; the touch is gone in the next frame
    Canceled,    // taken away by the system this frame (no release); gone in the next frame
};

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.f};
    glm::vec2 delta{0.f};          // position change since the previous frame; zero in its first frame
    glm::vec2 startPosition{0.f};  // where the finger came down

    bool IsLifting() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

}  // namespace platform
