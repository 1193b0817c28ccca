#include "platform/input/TouchEventSource.h"

#include <algorithm>

namespace platform {

ContactSample* TouchEventSource::Find(int id) {
    auto it = std::find_if(contacts_.begin(), contacts_.end(), [id](const ContactSample& c) { return c.id == id; });
    return it == contacts_.end() ? nullptr : &*it;
}

void TouchEventSource::Down(int id, const glm::vec2& position) {
    ContactSample* c = Find(id);
    if (!c) {
        contacts_.push_back({id, position, ContactState::Down});
    } else if (c->state == ContactState::Down) {
        c->position = position;  // a repeated start: the finger is simply where it is now
    } else {
        waiting_.push_back({id, position, ContactState::Down});
    }
}

void TouchEventSource::Move(int id, const glm::vec2& position) {
    for (auto& w : waiting_) {
        if (w.id == id) {
            w.position = position;
            return;
        }
    }
    ContactSample* c = Find(id);
    if (c && c->state == ContactState::Down) c->position = position;
}

void TouchEventSource::Lift(int id, const glm::vec2& position, ContactState state) {
    auto w = std::find_if(waiting_.begin(), waiting_.end(), [id](const ContactSample& s) { return s.id == id; });
    if (w != waiting_.end()) {
        // The reused id went up before its frame came: it becomes a tap of the next frame.
        w->position = position;
        w->state = state;
        return;
    }
    ContactSample* c = Find(id);
    if (!c || c->state != ContactState::Down) return;
    c->position = position;
    c->state = state;
}

void TouchEventSource::Up(int id, const glm::vec2& position) { Lift(id, position, ContactState::Up); }

void TouchEventSource::Cancel(int id, const glm::vec2& position) { Lift(id, position, ContactState::Canceled); }

void TouchEventSource::CancelAll() {
    for (auto& c : contacts_) {
        if (c.state == ContactState::Down) c.state = ContactState::Canceled;
    }
    waiting_.clear();
}

std::size_t TouchEventSource::DownCount() const {
    return static_cast<std::size_t>(
        std::count_if(contacts_.begin(), contacts_.end(), [](const ContactSample& c) { return c.state == ContactState::Down; }));
}

void TouchEventSource::Poll(InputFrame& frame, double /*unscaledDeltaTime*/) {
    frame.contacts.insert(frame.contacts.end(), contacts_.begin(), contacts_.end());
    // Lifts are reported once; fingers waiting for their id take its place for the next frame.
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [](const ContactSample& c) { return c.state != ContactState::Down; }),
                    contacts_.end());
    contacts_.insert(contacts_.end(), waiting_.begin(), waiting_.end());
    waiting_.clear();
}

}  // namespace platform
