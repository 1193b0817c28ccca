// The full-screen cover shown while a farm is exchanged. Show() and Hide() are routines the caller waits on;
// the cover fades in at the start of Show and out at the start of Hide, and is active and covering when the
// game starts.
#pragma once

#include "core/FarmCover.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/routines/Routine.h"

namespace platform {
class Animator;
class CanvasGroup;
}  // namespace platform

namespace Agrimo {

class UITransition : public FarmCover {
public:
    static constexpr float Duration = 1.f;
    // Part of Duration: the fade, after which the cover rests fully shown (or gone) for the rest.
    static constexpr float FadeDuration = 0.35f;

    // --- Authored
    // Plays the cover's "Show" and "Hide" animations; empty: an animator on the cover itself, if any.
    platform::Handle<platform::Animator> animator;
    // Faded in and out; empty: the cover appears and goes at once.
    platform::Handle<platform::CanvasGroup> fade;

    // Activates the cover, sets the "Show" trigger, fades it in and waits Duration; it then covers fully.
    platform::RoutineHandle Show() override;
    // Sets the "Hide" trigger, fades the cover out, waits Duration and deactivates it.
    platform::RoutineHandle Hide() override;

private:
    void SetTrigger(int id);
    // Stops the other routine and fade, so a Show during a Hide (or the reverse) is not undone by it.
    void StopPrevious();
    void FadeTo(float alpha);
    void SetAlpha(float alpha);

    platform::RoutineHandle routine_;
};

}  // namespace Agrimo
