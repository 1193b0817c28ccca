#include "onboarding/Onboarding.h"

#include "core/SaveManager.h"

namespace Agrimo {

int Onboarding::GetCurrentStep() const { return Corvel::SaveManager::saveContainer.progression.onBoardingStep; }

void Onboarding::SetCurrentStep(int value) { Corvel::SaveManager::saveContainer.progression.onBoardingStep = value; }

void Onboarding::NextStep(bool calledOnStart) {
    if (!calledOnStart) SetCurrentStep(GetCurrentStep() + 1);
    OnBoardingStepStarted.Raise(GetCurrentStep());
}

}  // namespace Agrimo
