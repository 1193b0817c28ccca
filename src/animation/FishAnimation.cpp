/*
 * Moves the fish model at constant speed from point to point and reverses at the ends of the path.
 * OnUpdate does the moving and calls NextTarget on arrival, which picks the next point and turns
 * the model. The drag and boost events set the two flags that suspend the swimming, and the path
 * index is kept meanwhile, so the fish resumes towards the same point.
 */
#include "animation/FishAnimation.h"

#include "animation/AnimationParameters.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"

#include <glm/geometric.hpp>

namespace Agrimo {

void FishAnimation::Trigger(int id) {
    if (auto* a = animator.Get()) a->SetTrigger(id);
}

void FishAnimation::Idle() { Trigger(AnimationParameters::Swim()); }

void FishAnimation::Produce() { Trigger(AnimationParameters::Produce()); }

void FishAnimation::OnBeginDrag() {
    _isFlying = true;
    Trigger(AnimationParameters::Bounce());
}

void FishAnimation::OnEndDrag() {
    _isFlying = false;
    Trigger(AnimationParameters::Swim());
}

void FishAnimation::OnBoost(bool isBoosted) {
    _isProducing = isBoosted;
    Trigger(isBoosted ? AnimationParameters::Produce() : AnimationParameters::Swim());
}

void FishAnimation::OnUpdate() {
    if (_isFlying || _isProducing) return;
    platform::Animator* a = animator.Get();
    // With fewer than two points the index leaves the path; the fish then stays where it is.
    if (!a || _currentIndex < 0 || _currentIndex >= static_cast<int>(targets.size())) return;
    platform::SceneObject* target = targets[static_cast<std::size_t>(_currentIndex)].Get();
    if (!target) return;

    platform::Transform& model = a->GetTransform();
    const glm::vec3 toTarget = target->GetTransform().Position() - model.Position();
    const float distance = glm::length(toTarget);
    // A fish already on its target gets a zero direction, since dividing by the distance would
    // give NaN.
    const glm::vec3 direction = distance < 0.00001f ? glm::vec3(0.f) : toTarget / distance;
    // A frame of 0.02 s moves the fish 0.01 units, well inside ReachDistance, so it does not jump
    // over the target.
    model.SetPosition(model.Position() + direction * MoveSpeed * GetEngine().GetTime().DeltaTime());

    if (glm::distance(model.Position(), target->GetTransform().Position()) < ReachDistance) NextTarget();
}

// With three points the index runs 0, 1, 2, 1, 0, 1: stepping from 2 gives 3, which becomes 1 with
// direction -1, and stepping from 0 gives -1, which becomes 1 with direction 1.
void FishAnimation::NextTarget() {
    const int count = static_cast<int>(targets.size());
    _currentIndex += _currentDirection;
    if (_currentIndex >= count) {
        _currentIndex -= 2;
        _currentDirection = -1;
    }
    if (_currentIndex < 0) {
        _currentIndex = 1;
        _currentDirection = 1;
    }
    if (_currentIndex >= count) return;
    platform::SceneObject* next = targets[static_cast<std::size_t>(_currentIndex)].Get();
    platform::Animator* a = animator.Get();
    if (!next || !a) return;

    // Turn about the fish land's up axis only. Measured in world space, so that a turned land turns its
    // fish with it.
    platform::Transform& model = a->GetTransform();
    const glm::vec3 up = GetTransform().Up();
    glm::vec3 facing = next->GetTransform().Position() - model.Position();
    // Removes the part of the vector along up: with up (0, 1, 0), (1, 2, 0) becomes (1, 0, 0). A
    // point straight above or below leaves nothing to face, and the rotation is then kept.
    facing -= up * glm::dot(facing, up);
    if (glm::length(facing) < 0.00001f) return;
    model.SetRotation(platform::LookRotation(glm::normalize(facing), up));
}

}  // namespace Agrimo
