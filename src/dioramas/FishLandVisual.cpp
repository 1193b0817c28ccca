/*
 * Switches a pond between its whole model and its cells in answer to its owner's events, and
 * copies the group's fill and clamp onto the water renderers. OnCreate subscribes to the owner's
 * actions, and the handlers pass each one on to the land units. FollowGroupValues stores the
 * shared block and pushes its values at once; after that OnLateUpdate compares the block with
 * currentValue_ and clampShown_ and writes only what differs. Both setters therefore record the
 * value as well as writing it.
 */
#include "dioramas/FishLandVisual.h"

#include "dioramas/FishLandUnit.h"
#include "grid/GridObject.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <limits>

namespace Agrimo {

void FishLandVisual::OnCreate() {
    GroundAnimation::OnCreate();
    GridObject* owner = parent.Get();
    if (!owner) return;
    // Kept apart from the public parent handle, so that OnDestroy unsubscribes from the object
    // actually subscribed to even if parent is changed later.
    subscribedTo_ = parent;
    beginDragSub_ = owner->BeginDragAction.Subscribe(*this, [this] { OnBeginDrag(); });
    endDragSub_ = owner->EndDragAction.Subscribe(*this, [this] { OnEndDrag(); });
    updateVisualSub_ = owner->UpdateVisualAction.Subscribe(*this, [this] { UpdateVisualAction(); });
    rotateSub_ = owner->RotateAction.Subscribe(*this, [this](float rotation) { RotateAction(rotation); });
}

void FishLandVisual::OnDestroy() {
    // The owner may be gone first; then there is nothing left to unsubscribe from.
    if (GridObject* owner = subscribedTo_.Get()) {
        owner->BeginDragAction.Unsubscribe(beginDragSub_);
        owner->EndDragAction.Unsubscribe(endDragSub_);
        owner->UpdateVisualAction.Unsubscribe(updateVisualSub_);
        owner->RotateAction.Unsubscribe(rotateSub_);
    }
    subscribedTo_.Reset();
}

float FishLandVisual::MinZ() const {
    // Infinity lets the first unit's bound win whatever its value; any keeps infinity from being
    // returned when no unit is there.
    float z = std::numeric_limits<float>::infinity();
    bool any = false;
    for (const auto& h : landUnits) {
        if (const FishLandUnit* u = h.Get()) {
            z = std::min(z, u->MinBoundZ());
            any = true;
        }
    }
    return any ? z : 0.f;
}

float FishLandVisual::MaxZ() const {
    float z = -std::numeric_limits<float>::infinity();
    bool any = false;
    for (const auto& h : landUnits) {
        if (const FishLandUnit* u = h.Get()) {
            z = std::max(z, u->MaxBoundZ());
            any = true;
        }
    }
    return any ? z : 0.f;
}

template <class Change>
void FishLandVisual::SetOnRenderers(const Change& change) {
    for (const auto& h : addedPlanes) {
        if (platform::MeshRenderer* renderer = h.Get()) change(*renderer);
    }
    for (const auto& h : landUnits) {
        if (const FishLandUnit* u = h.Get()) {
            if (platform::MeshRenderer* renderer = u->WaterMesh()) change(*renderer);
        }
    }
}

void FishLandVisual::SetCurrentValue(float value) {
    currentValue_ = value;
    SetOnRenderers([value](platform::MeshRenderer& renderer) { renderer.SetPropertyBlockFloat(Fill(), value); });
}

void FishLandVisual::UpdateClampValue(const glm::vec2& value) {
    // ApplyGroupValues compares all four components, so the z and w stored here must match the
    // group's zeros, or the clamp would count as changed every frame.
    clampShown_ = glm::vec4(value.x, value.y, 0.f, 0.f);
    SetOnRenderers([this](platform::MeshRenderer& renderer) { renderer.SetPropertyBlockVector(FillClamp(), clampShown_); });
}

void FishLandVisual::FollowGroupValues(std::shared_ptr<const platform::MaterialPropertyBlock> values) {
    // The base version is not called, so the base's own group block stays unset and this class
    // alone tracks what it follows. With null, ApplyGroupValues returns at once and the renderers
    // keep their last values.
    followed_ = std::move(values);
    // Forced, because a renderer that appeared since the last call may lack values that the land
    // itself already holds.
    ApplyGroupValues(true);
}

void FishLandVisual::OnLateUpdate() {
    // Without a picture the water is never drawn: only the land's own values follow the group's.
    if (GetEngine().Headless()) {
        KeepGroupValues();
        return;
    }
    ApplyGroupValues(false);
}

// Keeps CurrentValue in step with the group without a renderer write. A value absent from the
// block leaves the last one standing.
void FishLandVisual::KeepGroupValues() {
    if (!followed_) return;
    if (followed_->HasVector(FillClamp())) clampShown_ = followed_->GetVector(FillClamp());
    if (followed_->HasFloat(Fill())) currentValue_ = followed_->GetFloat(Fill());
}

void FishLandVisual::ApplyGroupValues(bool always) {
    if (!followed_) return;
    if (followed_->HasVector(FillClamp())) {
        const glm::vec4 clamp = followed_->GetVector(FillClamp());
        if (always || clamp != clampShown_) UpdateClampValue(glm::vec2(clamp.x, clamp.y));
    }
    if (followed_->HasFloat(Fill())) {
        const float fill = followed_->GetFloat(Fill());
        if (always || fill != currentValue_) SetCurrentValue(fill);
    }
}

void FishLandVisual::OnBeginDrag() {
    ShowVisualLand(true);
    for (const auto& h : landUnits) {
        if (FishLandUnit* u = h.Get()) {
            u->OnBeginDrag();
            // While inactive, a unit ignores UpdateVisualAction, since StartBorderRoutine returns
            // early.
            u->GetSceneObject().SetActive(false);
        }
    }
}

void FishLandVisual::OnEndDrag() {
    ShowVisualLand(false);
    for (const auto& h : landUnits) {
        if (FishLandUnit* u = h.Get()) {
            // Active first: a routine cannot start on an inactive object.
            u->GetSceneObject().SetActive(true);
            u->OnEndDrag();
        }
    }
}

void FishLandVisual::UpdateVisualAction() {
    for (const auto& h : landUnits) {
        if (FishLandUnit* u = h.Get()) u->UpdateVisualAction();
    }
}

// Reaches inactive units as well, so a turn made during a drag is already in place when the cells
// are shown again.
void FishLandVisual::RotateAction(float rotation) {
    for (const auto& h : landUnits) {
        if (FishLandUnit* u = h.Get()) u->OnRotate(rotation);
    }
}

// The whole model and the added planes are always switched in opposite directions; the callers
// switch the units themselves.
void FishLandVisual::ShowVisualLand(bool show) {
    if (platform::SceneObject* full = fullLand.Get()) full->SetActive(show);
    for (const auto& h : addedPlanes) {
        if (platform::MeshRenderer* plane = h.Get()) plane->GetSceneObject().SetActive(!show);
    }
}

}  // namespace Agrimo
