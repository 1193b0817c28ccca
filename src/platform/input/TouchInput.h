// The frame's touches and the primary pointer, derived each frame (in the input phase) from the contacts an
// input source reports. Everything reading touches during a frame sees the same state.
//
// The primary pointer is one finger followed from its press to its release: the first finger that comes
// down while no pointer press is in progress. Fingers that were already down when it lifted do not take
// over, so pressed, held and released always pair up. After the release the pointer keeps its last position.
#pragma once

#include "platform/core/Engine.h"
#include "platform/input/InputSource.h"
#include "platform/input/Touch.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class TouchInput final : public Service {
public:
    explicit TouchInput(Engine& engine);
    ~TouchInput() override;

    // The input source polled at the start of every frame (none: no fingers). Replacing the source lifts the
    // fingers of the old one in the next frame.
    void SetSource(std::unique_ptr<InputSource> source);
    template <class T, class... Args>
    T& UseSource(Args&&... args);
    InputSource* Source() const { return source_.get(); }

    // Touches of this frame in the order their fingers came down, including those that end this frame.
    std::size_t TouchCount() const { return touches_.size(); }
    const Touch& GetTouch(std::size_t i) const { return touches_.at(i); }
    const std::vector<Touch>& Touches() const { return touches_; }
    // The touch with this finger id this frame, or nullptr.
    const Touch* FindTouch(int id) const;

    // The primary pointer.
    glm::vec2 PointerPosition() const { return pointerPosition_; }
    glm::vec2 PointerDelta() const { return pointerDelta_; }
    bool PointerPressedThisFrame() const { return pointerPressed_; }
    // Down this frame, from the press frame up to the frame before the release.
    bool PointerHeld() const { return pointerHeld_; }
    // The press ended this frame, by a lift or a cancel.
    bool PointerReleasedThisFrame() const { return pointerReleased_; }
    // The release of this frame was a cancel.
    bool PointerCanceled() const { return pointerCanceled_; }
    // Finger id of the current (or, in its release frame, the ending) press; -1 without one.
    int PointerId() const { return pointerId_; }

    // Mouse wheel movement of this frame in notches.
    float ScrollDelta() const { return scrollDelta_; }

private:
    void RunFrame();
    void Apply(const InputFrame& frame);
    void UpdatePointer();
    Touch* Find(int id);

    struct Pending {
        int id;
        TouchPhase phase;  // Ended or Canceled, applied in the frame after the touch began
    };

    Engine& engine_;
    Engine::HookId hook_ = 0;
    std::unique_ptr<InputSource> source_;
    InputFrame frame_;  // reused between frames
    std::vector<Touch> touches_;
    std::vector<Pending> pendingLifts_;
    std::vector<char> seen_;

    glm::vec2 pointerPosition_{0.f};
    glm::vec2 pointerDelta_{0.f};
    bool pointerPressed_ = false;
    bool pointerHeld_ = false;
    bool pointerReleased_ = false;
    bool pointerCanceled_ = false;
    int pointerId_ = -1;
    int deferredPointerId_ = -1;  // came down in the frame the last press ended; presses next frame
    float scrollDelta_ = 0.f;
};

template <class T, class... Args>
T& TouchInput::UseSource(Args&&... args) {
    auto source = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *source;
    SetSource(std::move(source));
    return ref;
}

}  // namespace platform
