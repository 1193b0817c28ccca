/*
 * Changes a component's own flags and hands the consequences to the engine, which reads those
 * flags in its update passes and activity notices.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <cassert>

namespace platform {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
bool Component::OwnerActiveIsKept() const {
    return pass_.ownerActive == (owner_ && owner_->ActiveInHierarchy());
}

void Component::SetEnabled(bool enabled) {
    if (pass_.enabled == enabled) return;
    // Set before NotifyActivity, which reads the flag to choose between OnEnable and OnDisable.
    pass_.enabled = enabled;
    GetEngine().TouchStructure();
    GetEngine().NotifyActivity(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return GetEngine().Routines().Start(*this, std::move(routine)); }

void Component::StopAllRoutines() { GetEngine().Routines().StopAllOf(*this); }

void Component::PauseUpdates(bool paused) {
    pass_.updatesPaused = paused;
    // An inactive component that pauses gives up its place, as an active one does at the next pass.
    if (paused) parked_ = false;
    // Resuming before a pass has dropped the component finds inUpdateList_ still true, so it keeps
    // its place; after that, ListForUpdates gives it a new key at the end.
    if (!paused && !inUpdateList_ && !parked_ && !pass_.destroyed && !pass_.skipsUpdate)
        GetEngine().ListForUpdates(*this);
}

void Component::SleepUpdates(bool asleep) {
    if (pass_.asleep == asleep) return;
    pass_.asleep = asleep;
    // An inactive component is left to NotifyActivity, which calls ReturnToUpdates once it becomes
    // active.
    if (!asleep && !pass_.destroyed && IsActiveAndEnabled()) GetEngine().ReturnToUpdates(*this);
}

void Component::Destroy() { GetEngine().Destroy(*this); }

}  // namespace platform
