// The full-screen cover shown while a farm is exchanged. Show() and Hide() are routines the caller waits on;
// the cover is active and covering when the game starts.
#pragma once

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace Agrimo {

class UITransition : public platform::Component {
public:
    static constexpr float Duration = 1.f;

    // Activates the cover, sets the "Show" trigger and waits Duration.
    platform::RoutineHandle Show();
    // Sets the "Hide" trigger, waits Duration and deactivates the cover.
    platform::RoutineHandle Hide();
};

}  // namespace Agrimo
