// Animation behaviour of fruit plant lands: the fruits are picked when the land produces (or is spawned)
// and grow back one second later; a boost shakes the plants.
#pragma once

#include "animation/DioramaAnimation.h"
#include "platform/core/Handle.h"

#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace platform {
class ParticleEffect;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class FruitAnimation;

class TomatoAnimator final : public DioramaAnimation {
public:
    static constexpr float RegrowDelay = 1.f;

    // --- Authored
    platform::Handle<platform::ParticleEffect> boostFX;
    std::vector<platform::Handle<platform::SceneObject>> trees;

    // Every fruit below this object, collected at creation.
    const std::vector<platform::Handle<FruitAnimation>>& Tomatoes() const { return _tomatoes; }

    void Idle() override {}
    void Produce() override;
    void Build() override;
    void OnBeginDrag() override {}
    void OnDrag(const glm::vec3& /*position*/) override {}
    void OnEndDrag() override {}
    void OnSpawn() override;
    void OnRelease() override {}
    void OnBoost(bool isBoosted) override;

protected:
    void OnCreate() override;

private:
    void HarvestAll();

    std::vector<platform::Handle<FruitAnimation>> _tomatoes;
    glm::quat _startRotation{1.f, 0.f, 0.f, 0.f};
};

}  // namespace Agrimo
