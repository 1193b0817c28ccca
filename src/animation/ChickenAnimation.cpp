#include "animation/ChickenAnimation.h"

#include "animation/AnimationParameters.h"
#include "core/Layer.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Agrimo {

platform::SceneObject* ChickenAnimation::Model() const {
    // The model must be a child: a chicken cannot fly away from itself.
    platform::Animator* a = animator.Get();
    return a && &a->GetSceneObject() != &GetSceneObject() ? &a->GetSceneObject() : nullptr;
}

void ChickenAnimation::OnDestroy() {
    platform::SceneObject* model = Model();
    if (model && !model->IsDescendantOf(GetSceneObject())) model->Destroy();
}

void ChickenAnimation::Fly() {
    if (platform::SceneObject* model = Model(); model && model->Parent() == &GetSceneObject()) {
        // The pose at home, for a land that goes back to the pool before its chicken landed.
        modelLocalPosition_ = model->GetTransform().LocalPosition();
        modelLocalRotation_ = model->GetTransform().LocalRotation();
        model->SetParent(nullptr, true);
    }
    if (auto* a = animator.Get()) a->SetTrigger(AnimationParameters::Fly());
    IsFlying = true;
    // The chase sleeps while the chicken is on the ground; it wakes in its old place in the update order.
    SleepUpdates(false);
}

void ChickenAnimation::Idle() {
    Attach(false);
    GetSceneObject().SetLayerRecursively(Layer::GridObject());
    if (auto* a = animator.Get()) a->SetTrigger(AnimationParameters::Idle());
}

void ChickenAnimation::Produce() {
    if (auto* a = animator.Get()) a->SetTrigger(AnimationParameters::Produce());
}

void ChickenAnimation::Boost(bool isBoosted) {
    platform::Animator* a = animator.Get();
    if (!a) return;
    a->SetFloat(AnimationParameters::AnimationBoostSpeed(), isBoosted ? BoostSpeedAnimation : BaseSpeedAnimation);
    a->SetTrigger(AnimationParameters::Produce());
}

void ChickenAnimation::OnRelease() {
    // A land released mid-flight must come back out of the pool with its chicken at home.
    IsFlying = false;
    Attach(true);
}

void ChickenAnimation::Attach(bool restorePose) {
    platform::SceneObject* model = Model();
    if (!model) return;
    if (model->Parent() != &GetSceneObject()) model->SetParent(&GetSceneObject(), true);
    if (restorePose) {
        model->GetTransform().SetLocalPosition(modelLocalPosition_);
        model->GetTransform().SetLocalRotation(modelLocalRotation_);
    }
}

void ChickenAnimation::OnUpdate() {
    if (!IsFlying) {
        // Nothing moves a chicken on the ground until it flies again.
        SleepUpdates(true);
        return;
    }
    platform::SceneObject* model = Model();
    platform::SceneObject* home = initialPosition.Get();
    if (!model || !home) return;

    // An exponential chase: each frame a fixed share of the remaining way.
    const float t = glm::clamp(ChickenMoveSpeed * GetEngine().GetTime().DeltaTime(), 0.f, 1.f);
    platform::Transform& body = model->GetTransform();
    const glm::vec3 target = home->GetTransform().Position();
    const glm::vec3 position = glm::mix(body.Position(), target, t);
    body.SetPosition(position);

    glm::vec3 facing = target - position;
    facing.y = 0.f;
    if (glm::length(facing) > 0.00001f) body.SetRotation(platform::LookRotation(glm::normalize(facing)));

    if (glm::distance(position, target) <= LandingDistance && CanLand) {
        IsFlying = false;
        Idle();
    }
}

}  // namespace Agrimo
