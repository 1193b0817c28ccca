#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <cassert>

namespace platform {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
bool Component::IsActiveAndEnabled() const {
    assert(ownerActive_ == (owner_ && owner_->ActiveInHierarchy()));
    return enabled_ && ownerActive_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GetEngine().TouchStructure();
    GetEngine().NotifyActivity(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return GetEngine().Routines().Start(*this, std::move(routine)); }

void Component::StopAllRoutines() { GetEngine().Routines().StopAllOf(*this); }

void Component::PauseUpdates(bool paused) {
    updatesPaused_ = paused;
    // An inactive component that pauses gives up its place, as an active one does at the next pass.
    if (paused) parked_ = false;
    if (!paused && !inUpdateList_ && !parked_ && !destroyed_ && !skipsUpdate_) GetEngine().ListForUpdates(*this);
}

void Component::SleepUpdates(bool asleep) {
    if (asleep_ == asleep) return;
    asleep_ = asleep;
    if (!asleep && !destroyed_ && IsActiveAndEnabled()) GetEngine().ReturnToUpdates(*this);
}

void Component::Destroy() { GetEngine().Destroy(*this); }

}  // namespace platform
