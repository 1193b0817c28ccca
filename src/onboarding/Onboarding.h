// The guided tutorial's step machine: the current step lives in the save container's progression, other
// parts advance it at their own steps, and each started step is announced to the overlays that show it.
// The instance may be absent (the tutorial is gone once finished); every caller tests for it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/events/Event.h"

namespace Agrimo {

class Onboarding : public platform::Component, public platform::GlobalInstance<Onboarding> {
public:
    static constexpr int ShowDragLand = 0;
    static constexpr int ShowValidatePosition = 1;
    static constexpr int ShowTapToSpeed = 2;
    static constexpr int ShowClearFirstOrder = 3;
    static constexpr int ShowUnlockExpansion = 4;
    static constexpr int OnBoardingCompleted = 5;

    // When set the tutorial never runs and counts as completed.
    bool skipOnboarding = false;

    platform::Event<int> OnBoardingStepStarted;

    // The step stored in the loaded save; writing does not save by itself.
    int GetCurrentStep() const;
    void SetCurrentStep(int value);
    bool IsCompleted() const { return skipOnboarding || GetCurrentStep() > ShowUnlockExpansion; }
    // Advances to the next step (unless calledOnStart, which replays the current one) and announces it.
    void NextStep(bool calledOnStart);

protected:
    void OnCreate() override { SetInstance(this); }
    void OnDestroy() override { ClearInstance(this); }
};

}  // namespace Agrimo
