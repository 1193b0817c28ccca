// An input source driven by code, for tests and the simulator. Fingers can be set directly (Press, MoveTo,
// Release, Cancel: seen from the next frame on) or through queued gestures (Tap, Drag, Hold, Pinch, Wait)
// that play one after another, each starting in the frame after the previous one ended.
#pragma once

#include "platform/input/InputSource.h"

#include <glm/vec2.hpp>

#include <deque>
#include <functional>
#include <vector>

namespace platform {

class ScriptedInput final : public InputSource {
public:
    // --- Direct control. A finger stays where it was put until it is moved or lifted. Pressing a finger that
    // is down moves it; moving or lifting a finger that is up does nothing.
    void Press(int id, const glm::vec2& position);
    void MoveTo(int id, const glm::vec2& position);
    void Release(int id);
    void Cancel(int id);
    bool IsDown(int id) const;
    // Wheel notches reported in the next frame (added up until then).
    void Scroll(float notches) { scroll_ += notches; }

    // --- Queued gestures; each returns *this so a script reads as one chain.
    // Down in the first frame, lifted in the next.
    ScriptedInput& Tap(const glm::vec2& position, int id = 0);
    // Down at from, then `frames` frames of equal steps ending at to, then lifted at to in the frame after.
    ScriptedInput& Drag(const glm::vec2& from, const glm::vec2& to, int frames, int id = 0);
    // Down and still until at least `seconds` of real frame time have passed since the press frame; lifted
    // in the first frame at which they have.
    ScriptedInput& Hold(const glm::vec2& position, double seconds, int id = 0);
    // Two fingers (ids firstId and firstId + 1) on a horizontal line through centre, startDistance apart in
    // the first frame, then `frames` frames of equal steps to endDistance, lifted together in the frame after.
    ScriptedInput& Pinch(const glm::vec2& centre, float startDistance, float endDistance, int frames,
                         int firstId = 0);
    // Nothing for this many frames.
    ScriptedInput& Wait(int frames);

    // No gesture is queued or playing.
    bool IsIdle() const { return queue_.empty(); }
    // Drops the queued gestures; fingers they put down stay down.
    void ClearQueue() { queue_.clear(); }

    void Poll(InputFrame& frame, double unscaledDeltaTime) override;

private:
    // One frame of a gesture; returns true in the gesture's last frame.
    using Step = std::function<bool(ScriptedInput&, double dt)>;

    struct Finger {
        int id;
        glm::vec2 position;
        ContactState state;  // Up and Canceled are reported once, then the finger is forgotten
    };

    Finger* Find(int id);
    const Finger* Find(int id) const;

    std::vector<Finger> fingers_;
    std::deque<Step> queue_;
    float scroll_ = 0.f;
};

}  // namespace platform
