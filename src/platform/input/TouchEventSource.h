// Input source for a system that delivers touches as events (the browser's touchstart, touchmove, touchend
// and touchcancel): the backend reports each changed finger as it arrives, and every frame the source hands
// the touch input the fingers that are down plus those lifted since the last frame, each lift once.
//
// A finger that comes down and goes up between two frames is still seen for one frame (as a tap). A system
// that reuses the id of a finger lifted since the last frame gets the new finger one frame later, so the old
// one's lift is not lost.
#pragma once

#include "platform/input/InputSource.h"

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

class TouchEventSource final : public InputSource {
public:
    void Down(int id, const glm::vec2& position);
    // Ignored for a finger that is not down.
    void Move(int id, const glm::vec2& position);
    void Up(int id, const glm::vec2& position);
    void Cancel(int id, const glm::vec2& position);
    // Every finger that is down is cancelled (the page lost the touches, e.g. when it was hidden).
    void CancelAll();

    std::size_t DownCount() const;

    void Poll(InputFrame& frame, double unscaledDeltaTime) override;

private:
    ContactSample* Find(int id);
    void Lift(int id, const glm::vec2& position, ContactState state);

    std::vector<ContactSample> contacts_;  // down or lifted since the last frame
    std::vector<ContactSample> waiting_;   // came down with the id of a finger still to be reported lifted
};

}  // namespace platform
