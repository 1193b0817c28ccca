#include "platform/input/TouchInput.h"

#include <algorithm>

namespace platform {

TouchInput::TouchInput(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(FramePhase::Input, [this] { RunFrame(); });
}

TouchInput::~TouchInput() { engine_.RemoveFrameHook(hook_); }

void TouchInput::SetSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }

const Touch* TouchInput::FindTouch(int id) const {
    for (const Touch& t : touches_) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

Touch* TouchInput::Find(int id) {
    for (Touch& t : touches_) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

void TouchInput::RunFrame() {
    frame_.contacts.clear();
    frame_.scrollDelta = 0.f;
    if (source_) source_->Poll(frame_, engine_.GetTime().UnscaledDeltaTime());
    Apply(frame_);
    UpdatePointer();
}

void TouchInput::Apply(const InputFrame& frame) {
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.IsLifting(); }),
                   touches_.end());
    // Lifts of fingers that came down and went up between two frames: due now, so each phase lasts a frame.
    std::vector<Pending> due = std::move(pendingLifts_);
    pendingLifts_.clear();
    seen_.assign(touches_.size(), 0);

    for (const ContactSample& s : frame.contacts) {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == s.id; });
        if (it == touches_.end()) {
            touches_.push_back(Touch{s.id, TouchPhase::Began, s.position, glm::vec2(0.f), s.position});
            seen_.push_back(1);
            if (s.state != ContactState::Down) {
                pendingLifts_.push_back(
                    {s.id, s.state == ContactState::Canceled ? TouchPhase::Canceled : TouchPhase::Ended});
            }
            continue;
        }
        auto index = static_cast<std::size_t>(it - touches_.begin());
        if (seen_[index]) continue;  // a finger reported twice: the first report counts
        seen_[index] = 1;
        Touch& t = *it;
        t.delta = s.position - t.position;
        t.position = s.position;
        switch (s.state) {
            case ContactState::Down:
                t.phase = (t.delta.x != 0.f || t.delta.y != 0.f) ? TouchPhase::Moved : TouchPhase::Stationary;
                break;
            case ContactState::Up:
                t.phase = TouchPhase::Ended;
                break;
            case ContactState::Canceled:
                t.phase = TouchPhase::Canceled;
                break;
        }
    }

    for (std::size_t i = 0; i < touches_.size(); ++i) {
        if (seen_[i]) continue;
        Touch& t = touches_[i];
        t.delta = glm::vec2(0.f);
        t.phase = TouchPhase::Ended;
        for (const Pending& p : due) {
            if (p.id == t.id) t.phase = p.phase;
        }
    }
    scrollDelta_ = frame.scrollDelta;
}

void TouchInput::UpdatePointer() {
    pointerPressed_ = false;
    pointerReleased_ = false;
    pointerCanceled_ = false;
    pointerDelta_ = glm::vec2(0.f);
    const int deferred = deferredPointerId_;
    deferredPointerId_ = -1;

    if (pointerHeld_) {
        const Touch* t = FindTouch(pointerId_);
        if (t) {
            pointerDelta_ = t->position - pointerPosition_;
            pointerPosition_ = t->position;
        }
        if (!t || t->IsLifting()) {
            pointerHeld_ = false;
            pointerReleased_ = true;
            pointerCanceled_ = t && t->phase == TouchPhase::Canceled;
            // A finger that came down in this very frame cannot press before the release is seen.
            for (const Touch& other : touches_) {
                if (other.phase == TouchPhase::Began) {
                    deferredPointerId_ = other.id;
                    break;
                }
            }
        }
        return;
    }

    pointerId_ = -1;
    const Touch* candidate = nullptr;
    if (deferred >= 0) {
        const Touch* t = FindTouch(deferred);
        if (t && !t->IsLifting()) candidate = t;
    }
    if (!candidate) {
        for (const Touch& t : touches_) {
            if (t.phase == TouchPhase::Began) {
                candidate = &t;
                break;
            }
        }
    }
    if (!candidate) return;
    pointerId_ = candidate->id;
    pointerPosition_ = candidate->position;
    pointerPressed_ = true;
    pointerHeld_ = true;
}

}  // namespace platform
