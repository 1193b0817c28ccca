// The overlay of one tutorial step: its hand, and a canvas that must draw above the tutorial's dimming
// while the step shows (it takes a fixed high sorting order while this component is enabled).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform {
class Canvas;
}  // namespace platform

namespace Agrimo {

class OnboardingHand;

class OnboardingStep : public platform::Component {
public:
    static constexpr int SortingOrder = 150;

    // --- Authored
    platform::Handle<OnboardingHand> hand;
    platform::Handle<platform::Canvas> canvasTarget;  // or none

    OnboardingHand* Hand() const { return hand.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Agrimo
