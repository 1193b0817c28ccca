// Where the touch input gets its raw contacts from: the native window, the browser or a script implements
// this. Once per frame the touch input asks the source for the fingers that are down; it derives the phases
// and deltas itself, so a source only reports contacts.
#pragma once

#include <glm/vec2.hpp>

#include <vector>

namespace platform {

enum class ContactState {
    Down,      // the finger touches the screen at this position
    Up,        // the finger was lifted at this position since the last frame
    Canceled,  // the system took the finger away since the last frame
};

struct ContactSample {
    int id = 0;
    glm::vec2 position{0.f};
    ContactState state = ContactState::Down;
};

// Raw input of one frame.
struct InputFrame {
    // Every finger that is down, plus the ones lifted since the last frame. A finger that was down and is no
    // longer listed counts as lifted where it was last seen; report Up or Canceled for a finger only once.
    std::vector<ContactSample> contacts;
    // Mouse wheel movement since the last frame, in notches (positive: away from the user).
    float scrollDelta = 0.f;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills the frame's contacts (the frame arrives empty). unscaledDeltaTime: real seconds since the last
    // frame, for sources that play gestures over time.
    virtual void Poll(InputFrame& frame, double unscaledDeltaTime) = 0;
};

}  // namespace platform
