// Animation behaviour of the honey land: the hive rocks gently about x, pulses when it produces and shakes
// once per boost (taps during a shake start no second one).
#pragma once

#include "animation/DioramaAnimation.h"
#include "platform/core/Handle.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class ParticleEffect;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class HiveAnimator final : public DioramaAnimation {
public:
    // Amplitude of the rocking, degrees.
    static constexpr float MaxRotationX = 20.f;

    // --- Authored
    platform::Handle<platform::SceneObject> hive;
    platform::Handle<platform::ParticleEffect> boostFX;

    bool IsShaking() const { return _tween.IsActive(); }

    void Idle() override;
    void Produce() override;
    void Build() override {}
    void OnBeginDrag() override;
    void OnDrag(const glm::vec3& /*position*/) override {}
    void OnEndDrag() override;
    void OnSpawn() override;
    void OnRelease() override;
    void OnBoost(bool isBoosted) override;

protected:
    void OnUpdate() override;

private:
    void ResetWorldRotation();

    platform::TweenHandle _tween;
    bool IsFlying = false;
};

}  // namespace Agrimo
