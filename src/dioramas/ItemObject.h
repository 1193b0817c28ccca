// A small flying item that shows a gain on its way to its counter: it hops to a random spot on the ground
// near where it was spawned, waits, flies to its target and is released to the object pool. The gain itself
// is booked by the caller's callback on arrival, never at spawn.
#pragma once

#include "platform/core/Handle.h"
#include "platform/pool/Poolable.h"

#include <functional>

namespace platform {
class SceneObject;
class TextLabel3D;
class TrailRenderer;
}  // namespace platform

namespace Agrimo {

class ItemTarget;

class ItemObject : public platform::Poolable {
public:
    static constexpr float ExplosionPower = 1.5f;     // height of the scatter jump
    static constexpr float ExplosionRadius = 1.f;     // the jump lands within this on x and on z
    static constexpr float BaseMoveToDuration = 0.5f; // jump duration and middle of the flight duration
    static constexpr float DeltaMoveDuration = 0.15f; // the flight duration varies by up to this

    // --- Authored
    platform::Handle<platform::TrailRenderer> trail;
    platform::Handle<platform::TextLabel3D> countText;  // "x{0}" over the item
    float waitTimeAfterExplosion = 0.f;                 // between the end of the jump and the flight

    // Shows the count label with "x{value}".
    void SetCount(int value);

    // Jump, then fly to the target's world position as it is when the jump ends. onEndAction (may be empty)
    // runs once on arrival, before the release. A target that is gone by then books nothing: the item is
    // released without calling back.
    void MoveTo(platform::SceneObject& target, std::function<void()> onEndAction);
    // The same towards a counter (its icon punches on arrival).
    void MoveTo(ItemTarget& target, std::function<void()> onEndAction);

protected:
    void OnRelease() override;

private:
    void Jump(std::function<void()> onLanded);
    void MoveToPosition(const platform::Handle<platform::SceneObject>& target, std::function<void()> onEndAction);
    void MoveToItem(const platform::Handle<ItemTarget>& target, std::function<void()> onEndAction);
    void Fly(const platform::Handle<platform::SceneObject>& target, std::function<void()> onArrived);
    void ReleaseToPool();
    void SetTrail(bool on);
};

}  // namespace Agrimo
