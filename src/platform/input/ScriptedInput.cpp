/*
 * Plays scripted fingers into input frames. Queued gestures are closures that carry their own
 * progress and act through the same Press, MoveTo and Release calls as direct control. Poll
 * advances the front gesture by one step, then reports the fingers, so a step's effect is visible
 * in the same frame. Fingers outlive the gesture that pressed them until something lifts them.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

namespace platform {

// The pointer goes into fingers_, so it is valid only until a finger is added or erased.
ScriptedInput::Finger* ScriptedInput::Find(int id) {
    for (Finger& f : fingers_) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

const ScriptedInput::Finger* ScriptedInput::Find(int id) const {
    for (const Finger& f : fingers_) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

void ScriptedInput::Press(int id, const glm::vec2& position) {
    // Reusing the entry keeps one finger per id, so a frame does not list the same id twice.
    if (Finger* f = Find(id)) {
        f->position = position;
        f->state = ContactState::Down;
        return;
    }
    fingers_.push_back({id, position, ContactState::Down});
}

void ScriptedInput::MoveTo(int id, const glm::vec2& position) {
    Finger* f = Find(id);
    if (f && f->state == ContactState::Down) f->position = position;
}

// The finger keeps its position and its entry, so the next Poll can report where it was lifted.
// The Down test keeps a pending cancel from turning into a lift.
void ScriptedInput::Release(int id) {
    Finger* f = Find(id);
    if (f && f->state == ContactState::Down) f->state = ContactState::Up;
}

void ScriptedInput::Cancel(int id) {
    Finger* f = Find(id);
    if (f && f->state == ContactState::Down) f->state = ContactState::Canceled;
}

bool ScriptedInput::IsDown(int id) const {
    const Finger* f = Find(id);
    return f && f->state == ContactState::Down;
}

ScriptedInput& ScriptedInput::Tap(const glm::vec2& position, int id) {
    int frame = 0;
    // The closure is mutable because its copy of frame counts the polls between calls.
    queue_.push_back([=](ScriptedInput& s, double) mutable {
        if (frame++ == 0) {
            s.Press(id, position);
            return false;
        }
        s.Release(id);
        return true;
    });
    return *this;
}

ScriptedInput& ScriptedInput::Drag(const glm::vec2& from, const glm::vec2& to, int frames, int id) {
    const int steps = std::max(frames, 1);
    int frame = 0;
    queue_.push_back([=](ScriptedInput& s, double) mutable {
        const int k = frame++;
        if (k == 0) {
            s.Press(id, from);
        } else if (k <= steps) {
            float t = static_cast<float>(k) / static_cast<float>(steps);
            // The last step uses the end point itself, free of rounding. From x = 0 to 100 in 4
            // frames, the polls give 0, 25, 50, 75 and 100, and a sixth lifts the finger.
            s.MoveTo(id, k == steps ? to : from + (to - from) * t);
        } else {
            s.Release(id);
            return true;
        }
        return false;
    });
    return *this;
}

ScriptedInput& ScriptedInput::Hold(const glm::vec2& position, double seconds, int id) {
    bool pressed = false;
    double held = 0.0;
    // The press frame's dt is not counted, since that time passed before the finger came down.
    queue_.push_back([=](ScriptedInput& s, double dt) mutable {
        if (!pressed) {
            pressed = true;
            s.Press(id, position);
            return false;
        }
        held += dt;
        // Frame times add up with rounding; a hold of 0.5 s at 0.1 s frames ends on the fifth frame.
        if (held + 1e-6 < seconds) return false;
        s.Release(id);
        return true;
    });
    return *this;
}

ScriptedInput& ScriptedInput::Pinch(const glm::vec2& centre, float startDistance, float endDistance, int frames,
                                    int firstId) {
    const int steps = std::max(frames, 1);
    int frame = 0;
    queue_.push_back([=](ScriptedInput& s, double) mutable {
        const int k = frame++;
        auto place = [&](float distance, bool press) {
            // Each finger sits half the distance from the centre: with the centre at x = 300, a
            // distance of 200 puts them at 200 and 400, and 220 at 190 and 410.
            glm::vec2 half(distance * 0.5f, 0.f);
            if (press) {
                s.Press(firstId, centre - half);
                s.Press(firstId + 1, centre + half);
            } else {
                s.MoveTo(firstId, centre - half);
                s.MoveTo(firstId + 1, centre + half);
            }
        };
        if (k == 0) {
            place(startDistance, true);
        } else if (k <= steps) {
            float t = static_cast<float>(k) / static_cast<float>(steps);
            place(k == steps ? endDistance : startDistance + (endDistance - startDistance) * t, false);
        } else {
            s.Release(firstId);
            s.Release(firstId + 1);
            return true;
        }
        return false;
    });
    return *this;
}

ScriptedInput& ScriptedInput::Wait(int frames) {
    // A count starting at zero or below would be decremented past zero and block the queue.
    if (frames <= 0) return *this;
    int left = frames;
    queue_.push_back([=](ScriptedInput&, double) mutable { return --left == 0; });
    return *this;
}

void ScriptedInput::Poll(InputFrame& frame, double unscaledDeltaTime) {
    if (!queue_.empty()) {
        // Taken off the queue while it runs, so a step may queue further gestures.
        Step step = std::move(queue_.front());
        queue_.pop_front();
        // An unfinished gesture returns to the front, ahead of whatever it queued, so gestures do
        // not interleave.
        if (!step(*this, unscaledDeltaTime)) queue_.push_front(std::move(step));
    }
    for (const Finger& f : fingers_) frame.contacts.push_back({f.id, f.position, f.state});
    // Lifted and cancelled fingers are erased only after they were copied into the frame, so each
    // is reported once.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [](const Finger& f) { return f.state != ContactState::Down; }),
                   fingers_.end());
    frame.scrollDelta += scroll_;
    scroll_ = 0.f;
}

}  // namespace platform
