/*
 * Lifts the step's canvas to a fixed sorting order while enabled and drops the override when
 * disabled; no canvas is needed.
 */
#include "onboarding/OnboardingStep.h"

#include "platform/ui/Canvas.h"

namespace Agrimo {

void OnboardingStep::OnEnable() {
    if (auto* canvas = canvasTarget.Get()) {
        canvas->overrideSorting = true;
        canvas->sortingOrder = SortingOrder;
    }
}

void OnboardingStep::OnDisable() {
    if (auto* canvas = canvasTarget.Get()) canvas->overrideSorting = false;
}

}  // namespace Agrimo
