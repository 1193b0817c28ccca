/*
 * Holds no step of its own: both accessors work on the step inside the static save container's
 * progression.
 */
#include "core/Tutorial.h"

#include "core/SaveManager.h"

namespace Agrimo {

int Tutorial::GetCurrentStep() const { return Corvel::SaveManager::saveContainer.progression.onBoardingStep; }

void Tutorial::SetCurrentStep(int value) {
    int& step = Corvel::SaveManager::saveContainer.progression.onBoardingStep;
    if (step != value) Corvel::SaveManager::Save(false);
    step = value;
}

}  // namespace Agrimo
