// The full-screen cover shown while a farm is exchanged. Show() and Hide() are routines the caller waits on;
// the cover is active and covering when the game starts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/routines/Routine.h"

namespace platform {
class Animator;
}  // namespace platform

namespace Agrimo {

class UITransition : public platform::Component {
public:
    static constexpr float Duration = 1.f;

    // --- Authored
    // Plays the cover's "Show" and "Hide" animations; empty: an animator on the cover itself, if any.
    platform::Handle<platform::Animator> animator;

    // Activates the cover, sets the "Show" trigger and waits Duration.
    platform::RoutineHandle Show();
    // Sets the "Hide" trigger, waits Duration and deactivates the cover.
    platform::RoutineHandle Hide();

private:
    void SetTrigger(int id);
};

}  // namespace Agrimo
