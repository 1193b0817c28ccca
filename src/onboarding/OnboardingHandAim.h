// Keeps a tutorial hand on things that move on the screen: the points it aims at are asked for again every
// frame (a bar that slides in, a camera that pans, a window of any size) and carried from screen pixels into
// the plane of the hand's canvas, as the drag gesture's start and target or as a tapping hand's place.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <optional>

namespace Agrimo {

class OnboardingHand;

class OnboardingHandAim : public platform::Component {
public:
    // A point on the screen in pixels (origin bottom left), or nothing while the thing is not there; the hand
    // then stays where it last aimed.
    using ScreenPoint = std::function<std::optional<glm::vec2>()>;

    // --- Authored
    platform::Handle<OnboardingHand> hand;
    // Where the drag gesture starts, or where a hand that does not drag rests.
    ScreenPoint start;
    // Where the drag gesture ends; empty for a hand that does not drag.
    ScreenPoint target;

    // Where a screen point meets the hand's plane, in world units; false when it cannot be mapped.
    bool ToHandPlane(const glm::vec2& screen, glm::vec3& world) const;
    // Takes the points again: the gesture's ends, or the resting hand's place.
    void Aim();

protected:
    // Aims as soon as the hand is shown, so its first gesture already starts in the right place.
    void OnEnable() override { Aim(); }
    void OnUpdate() override { Aim(); }
};

}  // namespace Agrimo
