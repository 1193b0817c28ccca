// The device's "go back" request (Esc on a desktop, the back key on a phone), which the game binds to close
// whatever popup is open. Window backends raise Pressed in the input phase of the frame after the key.
#pragma once

#include "platform/core/Engine.h"
#include "platform/events/Event.h"

namespace platform {

class BackButton final : public Service {
public:
    explicit BackButton(Engine&) {}

    Event<> Pressed;
};

}  // namespace platform
