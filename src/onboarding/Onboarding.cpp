/*
 * Runs the tutorial as a chain of steps. NextStep moves the saved counter on and picks a delay,
 * Schedule waits it out, and StartStep shows the step, announces it and tracks the one just
 * finished. At start the saved step is replayed with calledOnStart set, which leaves the counter
 * alone and skips the tracking of finished steps. The counter moves before the delay, so during
 * the wait it already names the step that is still to show.
 */
#include "onboarding/Onboarding.h"

#include "analytics/StudioAnalytics.h"
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "economy/Inventory.h"
#include "grid/GridExpansion.h"
#include "grid/GridProgression.h"
#include "onboarding/OnboardingHand.h"
#include "onboarding/OnboardingStep.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Agrimo {

void Onboarding::OnCreate() { Tutorial::OnCreate(); }

void Onboarding::OnStart() {
    // Leaves before subscribing to the inventory, so OnDestroy then finds an empty handle and has
    // nothing to undo there.
    if (GetCurrentStep() > ShowUnlockExpansion || skipOnboarding) {
        GetEngine().Destroy(GetSceneObject());
        return;
    }
    // The land dropped in step 0 is only confirmed in step 1; after a restart it is gone, so step 0 again.
    if (GetCurrentStep() == ShowValidatePosition) SetCurrentStep(ShowDragLand);
    NextStep(true);
    if (auto* gm = GameManager::Instance(); gm && gm->GetInventory()) {
        inventory_ = platform::Handle<Inventory>(gm->GetInventory());
        resourceSub_ = inventory_.Get()->ResourceChanged.Subscribe(
            *this, [this](const ResourceData& r, std::int32_t count) { ResourceChanged(r, count); });
    }
}

void Onboarding::OnDestroy() {
    // The handle covers both an inventory that was never found and one destroyed before the
    // tutorial.
    if (auto* inventory = inventory_.Get()) inventory->ResourceChanged.Unsubscribe(resourceSub_);
    Tutorial::OnDestroy();
}

void Onboarding::ResourceChanged(const ResourceData&, std::int32_t count) {
    // Any resource counts, not a particular one: a count of 4 is not enough, 5 is. NextStep moves
    // the counter at once, so a further change to 6 no longer matches the step and cannot advance
    // it twice.
    if (count > TapToSpeedCount && GetCurrentStep() == ShowTapToSpeed) NextStep(false);
}

void Onboarding::NextStep(bool calledOnStart) {
    if (!calledOnStart) SetCurrentStep(GetCurrentStep() + 1);
    const int s = GetCurrentStep();
    const float d = calledOnStart ? 0.f : StepDelay;
    switch (s) {
        case ShowDragLand:
            // This step waits its full 1.5 seconds even when replayed at start, where d would be
            // 0.
            Schedule(DragLandDelay, ShowDragLand, calledOnStart);
            break;
        case ShowValidatePosition:
            // The finished step's overlay goes away at once, while the next step only starts after
            // the delay.
            ShowStep(dragLandStep, false);
            Schedule(d, ShowValidatePosition, calledOnStart);
            break;
        case ShowTapToSpeed:
            Schedule(0.f, ShowTapToSpeed, calledOnStart);
            break;
        case ShowClearFirstOrder:
            Schedule(d, ShowClearFirstOrder, calledOnStart);
            break;
        case ShowUnlockExpansion:
            ShowStep(clearFirstOrderStep, false);
            Schedule(d, ShowUnlockExpansion, calledOnStart);
            break;
        case OnBoardingCompleted:
            if (calledOnStart) break;
            // Raised directly rather than through Schedule, so listeners such as OnboardingBlocker
            // hear of the end within this call.
            OnBoardingStepStarted.Raise(OnBoardingCompleted);
            Track("NewLandPlaced", s + 2);
            Track("OnboardingComplete", s + 2);
            break;
        default:
            break;
    }
}

// Runs when the delay is over. The tracked names belong to the step that was just completed, not
// to the one starting: DragLand is sent when ShowValidatePosition begins. A replay at start sends
// none of these, since that step was completed in an earlier run.
void Onboarding::StartStep(int step, bool calledOnStart) {
    switch (step) {
        case ShowDragLand:
            ShowStep(dragLandStep, true);
            if (auto* overlay = dragLandStep.Get()) {
                if (auto* hand = overlay->Hand()) StartRoutine(hand->DragGesture());
            }
            // Recorded each time the step shows, a replay at start included.
            Track("OnboardingStarted", 1);
            OnBoardingStepStarted.Raise(ShowDragLand);
            break;
        case ShowValidatePosition:
            OnBoardingStepStarted.Raise(ShowValidatePosition);
            if (!calledOnStart) Track("DragLand", step + 1);
            break;
        case ShowTapToSpeed:
            OnBoardingStepStarted.Raise(ShowTapToSpeed);
            if (!calledOnStart) Track("LandPlacedOnGrid", step + 1);
            break;
        case ShowClearFirstOrder:
            ShowStep(clearFirstOrderStep, true);
            if (auto* overlay = clearFirstOrderStep.Get()) {
                if (auto* hand = overlay->Hand()) hand->ShowTapAnimation();
            }
            OnBoardingStepStarted.Raise(ShowClearFirstOrder);
            if (!calledOnStart) Track("TapToSpeed", step + 1);
            break;
        case ShowUnlockExpansion: {
            OnBoardingStepStarted.Raise(ShowUnlockExpansion);
            if (!calledOnStart) Track("ClearOrder", step + 1);
            GridExpansion* first = nullptr;
            // Only the first expansion of the list decides; a missing farm or progression leaves
            // first null, the same as an empty list.
            if (Farm* farm = Farm::Current(); farm && farm->GetGridProgression()) {
                const auto& expansions = farm->GetGridProgression()->Expansions();
                if (!expansions.empty()) first = expansions.front().Get();
            }
            // A farm without expansions has nothing to show: the step is done as if it were open.
            if (!first || first->Unlocked()) {
                // Called from within the step's own start, so its listeners have already been told
                // of ShowUnlockExpansion. The counter moves past that step, and a later start then
                // removes the tutorial straight away.
                NextStep(false);
            } else {
                first->ShowExpansion();
            }
            break;
        }
        default:
            break;
    }
}

void Onboarding::Schedule(float seconds, int step, bool calledOnStart) {
    // Bound to the tutorial's object: dropped with it, and the handle guards a tutorial removed before.
    platform::Handle<Onboarding> self(this);
    // Real time keeps the delays the same length when the game's time scale changes.
    GetEngine().GetService<platform::Tweens>().DelayedCall(
        GetSceneObject(), seconds,
        [self, step, calledOnStart] {
            if (auto* tutorial = self.Get()) tutorial->StartStep(step, calledOnStart);
        },
        platform::TimeMode::Real);
}

void Onboarding::ShowStep(const platform::Handle<OnboardingStep>& step, bool show) {
    if (auto* s = step.Get()) s->GetSceneObject().SetActive(show);
}

void Onboarding::Track(std::string_view stepName, int order) {
    // Without analytics the event is dropped and the tutorial goes on as usual.
    if (auto* analytics = StudioAnalytics::Instance()) analytics->TrackOnboarding(stepName, order);
}

}  // namespace Agrimo
