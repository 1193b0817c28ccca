/*
 * Reads the farm's level count at start, subscribes to level-ups and, at the last level, shows the
 * way to the truck. The subscription is dropped on destroy through a handle, as the experience
 * manager may be gone first.
 */
#include "onboarding/OnboardingShowNextLevel.h"

#include "core/Farm.h"
#include "core/GameManager.h"
#include "economy/ExperienceManager.h"
#include "economy/Truck.h"
#include "input/CameraController.h"

#include "platform/core/SceneObject.h"

namespace Agrimo {

void OnboardingShowNextLevel::OnStart() {
    // On a farm's own root the farm is known before it becomes the current one.
    const Farm* farm = GetSceneObject().GetComponent<Farm>();
    if (!farm) farm = Farm::Current();
    // Stays 0 without a farm, which no level from zero upwards can match.
    _maxLevel = farm ? farm->MaxLevel() : 0;
    if (!target.Get()) target = platform::Handle<Truck>(GetSceneObject().GetComponentInChildren<Truck>(true));
    auto* gm = GameManager::Instance();
    if (ExperienceManager* xp = gm ? gm->GetExperienceManager() : nullptr) {
        experience_ = platform::Handle<ExperienceManager>(xp);
        levelSub_ = xp->OnLevelUp.Subscribe(*this, [this](std::int32_t level) { LevelUp(level); });
    }
}

void OnboardingShowNextLevel::OnDestroy() {
    if (auto* xp = experience_.Get()) xp->OnLevelUp.Unsubscribe(levelSub_);
}

void OnboardingShowNextLevel::LevelUp(std::int32_t level) {
    auto* gm = GameManager::Instance();
    // The level is zero-based and the maximum is a count: with 10 levels the hint comes at level
    // 9.
    if (level + 1 != _maxLevel || !gm || gm->IsLastFarm()) return;
    if (Truck* truck = target.Get()) {
        if (auto* camera = CameraController::Instance()) camera->ShowTargetCamera(truck->CameraTarget());
        truck->ShowHand();
    }
    // Skipped when the truck state is already current, so it is not entered twice.
    if (gm->CurrentState() != GameState::Truck) gm->SetCurrentState(GameState::Truck);
}

}  // namespace Agrimo
