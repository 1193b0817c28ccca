// Animation behaviour of the fish land: drives its fish and plays the boost effect.
#pragma once

#include "animation/DioramaAnimation.h"
#include "platform/core/Handle.h"

namespace platform {
class ParticleEffect;
}

namespace Agrimo {

class FishAnimation;

class FishDioramaAnimation final : public DioramaAnimation {
public:
    // --- Authored
    platform::Handle<FishAnimation> fish;
    platform::Handle<platform::ParticleEffect> boostFX;

    void Idle() override {}
    void Produce() override;
    void Build() override {}
    void OnBeginDrag() override;
    void OnDrag(const glm::vec3& /*position*/) override {}
    void OnEndDrag() override;
    void OnSpawn() override {}
    void OnRelease() override {}
    void OnBoost(bool isBoosted) override;
};

}  // namespace Agrimo
