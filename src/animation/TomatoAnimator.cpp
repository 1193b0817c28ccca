/*
 * Collects the fruit components once at creation and then drives them through handles, skipping
 * those whose handle yields null. OnSpawn and Produce share one sequence: harvest at once, then a
 * routine that calls Build after RegrowDelay. OnBoost leaves the fruits alone and works on the
 * authored trees and the boost effect.
 */
#include "animation/TomatoAnimator.h"

#include "animation/FruitAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleEffect.h"
#include "platform/routines/Routine.h"
#include "platform/tween/Tweens.h"

namespace Agrimo {

namespace {
constexpr float ShakeDuration = 0.35f;
constexpr float ShakeStrength = 10.f;
}  // namespace

void TomatoAnimator::OnCreate() {
    for (FruitAnimation* fruit : GetSceneObject().GetComponentsInChildren<FruitAnimation>(true)) {
        _tomatoes.emplace_back(fruit);
    }
    if (!_tomatoes.empty()) _startRotation = _tomatoes.front()->GetTransform().LocalRotation();
}

void TomatoAnimator::HarvestAll() {
    for (auto& h : _tomatoes) {
        if (auto* f = h.Get()) f->Harvest();
    }
}

void TomatoAnimator::Produce() {
    HarvestAll();
    // The callback runs later, so it holds a handle and looks the animator up again instead of
    // keeping a raw this.
    StartRoutine(platform::Routine().WaitSeconds(RegrowDelay).Then([self = platform::Handle<TomatoAnimator>(this)] {
        if (auto* me = self.Get()) me->Build();
    }));
}

void TomatoAnimator::Build() {
    for (auto& h : _tomatoes) {
        if (auto* f = h.Get()) f->Grow();
    }
}

void TomatoAnimator::OnSpawn() {
    HarvestAll();
    StartRoutine(platform::Routine().WaitSeconds(RegrowDelay).Then([self = platform::Handle<TomatoAnimator>(this)] {
        if (auto* me = self.Get()) me->Build();
    }));
}

void TomatoAnimator::OnBoost(bool isBoosted) {
    // The end of a boost returns here, leaving a running shake to finish.
    if (!isBoosted) return;
    auto& tweens = GetEngine().GetService<platform::Tweens>();
    for (auto& h : trees) {
        platform::SceneObject* tree = h.Get();
        if (!tree) continue;
        // A shake starts from the rest pose, not from where the previous one left the plant.
        tweens.Kill(*tree);
        tree->GetTransform().SetLocalRotation(_startRotation);
        tweens.ShakeRotation(*tree, ShakeDuration, ShakeStrength, 10, 90.f, true);
    }
    // An effect still playing from an earlier boost is not restarted.
    if (auto* fx = boostFX.Get(); fx && !fx->IsPlaying()) fx->Play();
}

}  // namespace Agrimo
