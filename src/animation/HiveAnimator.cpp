/*
 * Animates the hive from two sources: OnUpdate writes the rocking angle every frame, and tweens
 * add the production pulse and the boost shake. _tween holds the shake and doubles as the lock
 * between them, since rocking stops and further boosts are ignored while it is active. Its kill
 * callback straightens the hive and releases the lock.
 */
#include "animation/HiveAnimator.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tweens.h"

#include <cmath>

namespace Agrimo {

namespace {
constexpr float PunchDuration = 0.35f;
constexpr float ShakeDuration = 0.4f;
constexpr float ShakeStrength = 75.f;
const glm::quat Identity{1.f, 0.f, 0.f, 0.f};
}  // namespace

void HiveAnimator::Idle() { IsFlying = false; }

void HiveAnimator::Produce() {
    platform::SceneObject* h = hive.Get();
    if (!h) return;
    auto& tweens = GetEngine().GetService<platform::Tweens>();
    // Ends whatever tween runs on the hive, a shake included. A pulse cut short can leave an
    // in-between scale, so the scale is put back to 1 before the new one starts.
    tweens.Kill(*h);
    h->GetTransform().SetLocalScale(glm::vec3(1.f));
    tweens.PunchScale(*h, glm::vec3(0.25f), PunchDuration, 10, 1.f).SetEase(platform::Ease::InQuart);
}

void HiveAnimator::ResetWorldRotation() {
    if (platform::SceneObject* h = hive.Get()) h->GetTransform().SetRotation(Identity);
}

void HiveAnimator::OnBeginDrag() { ResetWorldRotation(); }

void HiveAnimator::OnEndDrag() { Idle(); }

void HiveAnimator::OnSpawn() {
    ResetWorldRotation();
    Idle();
}

void HiveAnimator::OnRelease() { ResetWorldRotation(); }

// The end of a boost does not stop a running shake, which plays out its 0.4 seconds.
void HiveAnimator::OnBoost(bool isBoosted) {
    platform::SceneObject* h = hive.Get();
    if (!isBoosted || _tween.IsActive() || !h) {
        Idle();
        return;
    }
    // The callback may run after the component or the hive is gone, so it captures handles and
    // checks each one separately.
    platform::Handle<HiveAnimator> self(this);
    platform::Handle<platform::SceneObject> target(h);
    _tween = GetEngine()
                 .GetService<platform::Tweens>()
                 .ShakeRotation(*h, ShakeDuration, ShakeStrength, 10, 90.f, true)
                 .SetEase(platform::Ease::OutQuad)
                 // Fires after a completion too, and after a kill by the pool or by Produce.
                 .OnKill([self, target] {
                     if (auto* t = target.Get()) t->GetTransform().SetLocalRotation(Identity);
                     if (auto* me = self.Get()) me->_tween = platform::TweenHandle();
                 });
    if (auto* fx = boostFX.Get(); fx && !fx->IsPlaying()) fx->Play();
}

void HiveAnimator::OnUpdate() {
    platform::SceneObject* h = hive.Get();
    // Writing the rocking angle during a shake would overwrite the tween's rotation.
    if (!h || IsFlying || _tween.IsActive()) return;
    // The sine of the game time in seconds gives one full swing in about 6.28 s: 0 degrees at 0 s,
    // 20 at about 1.57 s and -20 at about 4.71 s.
    const float angle = std::sin(static_cast<float>(GetEngine().GetTime().GameTime())) * MaxRotationX;
    h->GetTransform().SetLocalRotation(platform::AngleAxis(angle, glm::vec3(1.f, 0.f, 0.f)));
}

}  // namespace Agrimo
