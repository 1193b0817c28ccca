// Animation behaviour of the chicken land: its chickens take off when the land is lifted and land after the
// drop; a boost speeds their producing animation up, and the egg effect plays at the start and the end of
// a boost.
#pragma once

#include "animation/DioramaAnimation.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform {
class ParticleEffect;
}

namespace Agrimo {

class ChickenAnimation;

class EggDioramaAnimation final : public DioramaAnimation {
public:
    // --- Authored
    std::vector<platform::Handle<ChickenAnimation>> chickens;
    platform::Handle<platform::ParticleEffect> eggFX;

    void Idle() override {}
    void Produce() override;
    void Build() override {}
    void OnBeginDrag() override;
    void OnDrag(const glm::vec3& /*position*/) override {}
    void OnEndDrag() override;
    void OnSpawn() override {}
    void OnRelease() override;
    void OnBoost(bool isBoosted) override;
};

}  // namespace Agrimo
