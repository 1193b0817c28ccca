// The fish of a fish land: swims back and forth along its path of target points, and stands still while
// its land is carried (bouncing) or its group is boosted (producing).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform {
class Animator;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class FishAnimation : public platform::Component {
public:
    static constexpr float MoveSpeed = 0.5f;
    // Distance at which a target counts as reached.
    static constexpr float ReachDistance = 0.1f;

    // --- Authored: the fish's state machine (its object is the fish model) and the swimming path; a path
    // needs at least two points.
    platform::Handle<platform::Animator> animator;
    std::vector<platform::Handle<platform::SceneObject>> targets;

    int CurrentIndex() const { return _currentIndex; }
    int CurrentDirection() const { return _currentDirection; }
    bool IsProducing() const { return _isProducing; }
    bool IsFlying() const { return _isFlying; }

    void Idle();
    void Produce();
    void OnBeginDrag();
    void OnEndDrag();
    void OnBoost(bool isBoosted);

protected:
    void OnUpdate() override;

private:
    void Trigger(int id);
    void NextTarget();

    int _currentIndex = 0;
    int _currentDirection = 1;
    bool _isProducing = false;
    bool _isFlying = false;
};

}  // namespace Agrimo
