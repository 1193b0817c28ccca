// The guided tutorial as the rules see it: the current step (kept in the save container's progression), the
// announcement of each started step, and the advance a rule asks for when the player did what the step
// wants. The overlays that show the steps derive from it. The instance may be absent (the tutorial removes
// itself once finished or skipped); every caller tests for it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/events/Event.h"

namespace Agrimo {

class Tutorial : public platform::Component, public platform::GlobalInstance<Tutorial> {
public:
    static constexpr int ShowDragLand = 0;
    static constexpr int ShowValidatePosition = 1;
    static constexpr int ShowTapToSpeed = 2;
    static constexpr int ShowClearFirstOrder = 3;
    static constexpr int ShowUnlockExpansion = 4;
    static constexpr int OnBoardingCompleted = 5;

    // --- Authored
    // When set the tutorial never runs and counts as completed.
    bool skipOnboarding = false;

    platform::Event<int> OnBoardingStepStarted;

    // The step stored in the loaded save; writing does not save by itself.
    int GetCurrentStep() const;
    void SetCurrentStep(int value);
    bool IsCompleted() const { return skipOnboarding || GetCurrentStep() > ShowUnlockExpansion; }
    // Advances to the next step (unless calledOnStart, which replays the current one) and shows it.
    virtual void NextStep(bool calledOnStart) = 0;

protected:
    void OnCreate() override { SetInstance(this); }
    void OnDestroy() override { ClearInstance(this); }
};

}  // namespace Agrimo
