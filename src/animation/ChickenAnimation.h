// A chicken of a chicken land: takes off when its land is lifted, chases its home spot on the land while
// flying (so it trails behind a dragged land) and lands, re-attached to the land, once home after the drop.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {
class Animator;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class ChickenAnimation : public platform::Component {
public:
    static constexpr float BaseSpeedAnimation = 1.f;
    static constexpr float BoostSpeedAnimation = 3.f;
    static constexpr float ChickenMoveSpeed = 5.f;
    // Distance from the home spot at which a chicken may land.
    static constexpr float LandingDistance = 0.1f;

    // --- Authored: the chicken's state machine (its object is the chicken model, a child of this object)
    // and the chicken's home spot on the land.
    platform::Handle<platform::Animator> animator;
    platform::Handle<platform::SceneObject> initialPosition;

    // Set by Fly, which also wakes the chase; cleared on landing and on release.
    bool IsFlying = false;
    // Only after the drop may a chicken that reached its spot land.
    bool CanLand = true;

    // Detaches the model where it is in the world and takes off.
    void Fly();
    // Lands: the model goes back under this object, on the grid object layer.
    void Idle();
    void Produce();
    void Boost(bool isBoosted);
    // The land goes back to the pool: the model returns to its place under this object.
    void OnRelease();

protected:
    void OnUpdate() override;
    // A detached model is a root of its own: it goes with the chicken.
    void OnDestroy() override;

private:
    platform::SceneObject* Model() const;
    void Attach(bool restorePose);

    glm::vec3 modelLocalPosition_{0.f};
    glm::quat modelLocalRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace Agrimo
