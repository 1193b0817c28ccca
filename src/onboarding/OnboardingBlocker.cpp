/*
 * Listens to the tutorial's step events to switch one button; with no tutorial at start it
 * subscribes to nothing and leaves the button as it was.
 */
#include "onboarding/OnboardingBlocker.h"

#include "onboarding/Onboarding.h"

namespace Agrimo {

void OnboardingBlocker::OnStart() {
    if (auto* tutorial = Onboarding::Instance()) {
        onboarding_ = platform::Handle<Onboarding>(tutorial);
        stepSub_ = tutorial->OnBoardingStepStarted.Subscribe(*this, [this](int step) { BoardingStepStarted(step); });
    }
}

void OnboardingBlocker::OnDestroy() {
    // The tutorial may have removed itself first.
    if (auto* tutorial = onboarding_.Get()) tutorial->OnBoardingStepStarted.Unsubscribe(stepSub_);
}

void OnboardingBlocker::BoardingStepStarted(int step) {
    if (auto* b = button.Get()) b->SetEnabled(step == Onboarding::ShowDragLand || step == Onboarding::OnBoardingCompleted);
}

}  // namespace Agrimo
