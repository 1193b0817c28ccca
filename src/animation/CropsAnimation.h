// Animation behaviour of crop lands: the crops are cut when they produce (or when the land is spawned) and
// grow back one second later; a boost speeds their animations up.
#pragma once

#include "animation/DioramaAnimation.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform {
class Animator;
class ParticleEffect;
}  // namespace platform

namespace Agrimo {

class CropsAnimation final : public DioramaAnimation {
public:
    static constexpr float BaseSpeedAnimation = 1.f;
    static constexpr float BoostSpeedAnimation = 3.f;
    // Seconds between a cut and the regrowth.
    static constexpr float RegrowDelay = 1.f;

    // --- Authored
    std::vector<platform::Handle<platform::Animator>> cropsAnimators;
    std::vector<platform::Handle<platform::ParticleEffect>> cropsProduceFX;

    void Idle() override {}
    void Produce() override;
    void Build() override;
    void OnBeginDrag() override {}
    void OnDrag(const glm::vec3& /*position*/) override {}
    void OnEndDrag() override {}
    void OnSpawn() override;
    void OnRelease() override {}
    void OnBoost(bool isBoosted) override;

private:
    void Trigger(int id);
};

}  // namespace Agrimo
