// The guided tutorial's step machine: the current step lives in the save container's progression, other
// parts advance it at their own steps, and each started step is announced to the overlays that show it.
// The instance may be absent (the tutorial removes itself once finished or skipped); every caller tests for it.
#pragma once

#include "core/ResourceData.h"
#include "core/Tutorial.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"

#include <cstdint>
#include <string_view>

namespace Agrimo {

class Inventory;
class OnboardingStep;

class Onboarding : public Tutorial {
public:
    static Onboarding* Instance() { return dynamic_cast<Onboarding*>(Tutorial::Instance()); }

    // Real-time delays before a step's overlay shows.
    static constexpr float DragLandDelay = 1.5f;
    static constexpr float StepDelay = 0.25f;
    // A resource count above this during the tap-to-speed step finishes it.
    static constexpr std::int32_t TapToSpeedCount = 4;

    // --- Authored
    platform::Handle<OnboardingStep> dragLandStep;
    platform::Handle<OnboardingStep> clearFirstOrderStep;

    // Advances to the next step (unless calledOnStart, which replays the current one) and schedules what the
    // step shows.
    void NextStep(bool calledOnStart) override;
    // Inventory handler: a count above TapToSpeedCount finishes the tap-to-speed step.
    void ResourceChanged(const ResourceData& resource, std::int32_t count);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    // Starts step's action after seconds of real time, unless the tutorial is gone by then.
    void Schedule(float seconds, int step, bool calledOnStart);
    void StartStep(int step, bool calledOnStart);
    void ShowStep(const platform::Handle<OnboardingStep>& step, bool show);
    static void Track(std::string_view stepName, int order);

    platform::Handle<Inventory> inventory_;
    platform::SubscriptionId resourceSub_ = 0;
};

}  // namespace Agrimo
