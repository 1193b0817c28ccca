// Keeps an inventory-bar button's component disabled while the tutorial runs its steps 1 to 4, so the
// player finishes the step at hand first; enabled at step 0 and once the tutorial is over.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"

namespace Agrimo {

class Onboarding;

class OnboardingBlocker : public platform::Component {
public:
    // --- Authored: the inventory button's component (only its enabled flag is switched).
    platform::Handle<platform::Component> button;

    void BoardingStepStarted(int step);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    platform::Handle<Onboarding> onboarding_;
    platform::SubscriptionId stepSub_ = 0;
};

}  // namespace Agrimo
