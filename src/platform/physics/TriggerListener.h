// Interface of components that want to know when colliders start and stop overlapping a trigger volume;
// a component derives from Component and from this.
#pragma once

namespace platform {

class BoxCollider;

// A listener hears about the overlaps of every collider on its own scene object: on the trigger's object it
// is told the other collider, on the other collider's object it is told the trigger.
//   OnTriggerEnter comes in the physics step of the first frame in which the overlap exists (after either
//   collider appeared, was enabled, turned into a trigger or moved into place).
//   OnTriggerExit comes in the physics step after the overlap ended, or at once when either collider is
//   disabled, deactivated or destroyed (during its disabling, while both colliders are still alive).
// For each pair of colliders, enters and exits alternate. The collider passed in is valid for the duration
// of the call; keep a Handle to refer to it later. Listeners that are disabled, inactive or being destroyed
// are skipped. The engine's shutdown disables every collider, so listeners still alive then hear their exits.
// Overlap is judged on world bounds (Bounds::Overlaps): boxes that only touch do not overlap.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(BoxCollider& /*other*/) {}
    virtual void OnTriggerExit(BoxCollider& /*other*/) {}
};

}  // namespace platform
