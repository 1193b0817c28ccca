/*
 * Binds the selector to one animator and turns the states it enters into enabled and disabled
 * rigs. Subscribe attaches to the animator and selects its current state at once; later
 * StateEntered calls go straight to Select. Disabling ends the binding but leaves map_ for the
 * next enable.
 */
#include "platform/camera/RigStateSelector.h"

#include "platform/core/SceneObject.h"

namespace platform {

Handle<Animator> RigStateSelector::GetAnimator() const {
    if (animator_) return animator_;
    return Handle<Animator>(GetSceneObject().GetComponent<Animator>());
}

void RigStateSelector::SetAnimator(Handle<Animator> animator) {
    animator_ = std::move(animator);
    if (!IsActiveAndEnabled()) return;
    // Dropping the old binding first makes Subscribe bind afresh and select the current state,
    // even for the same animator.
    Unsubscribe();
    Subscribe();
}

void RigStateSelector::Map(std::string state, Handle<VirtualCamera> rig) {
    bool replaced = false;
    for (auto& [s, r] : map_) {
        if (s == state) {
            r = rig;
            replaced = true;
        }
    }
    if (!replaced) map_.emplace_back(std::move(state), std::move(rig));
    if (!IsActiveAndEnabled()) return;
    if (Animator* a = GetAnimator().Get()) Select(a->CurrentStateName());
}

void RigStateSelector::OnEnable() {
    Subscribe();
}

// The animator may have been added after this component; bind and show the state it already plays.
void RigStateSelector::OnStart() {
    Subscribe();
}

void RigStateSelector::OnDisable() {
    Unsubscribe();
}

void RigStateSelector::Subscribe() {
    Handle<Animator> animator = GetAnimator();
    // Makes the OnStart call a no-op when OnEnable already bound this animator.
    if (!animator || animator == subscribed_) return;
    Unsubscribe();
    subscribed_ = animator;
    // Bound to this component: a destroyed selector is never called back.
    subscription_ =
        animator->StateEntered.Subscribe(*this, [this](const std::string& state) { Select(state); });
    Select(animator->CurrentStateName());
}

void RigStateSelector::Unsubscribe() {
    // Goes through subscribed_ because SetAnimator has already overwritten animator_ by now.
    if (Animator* a = subscribed_.Get()) a->StateEntered.Unsubscribe(subscription_);
    subscribed_.Reset();
    subscription_ = 0;
}

void RigStateSelector::Select(std::string_view state) {
    Handle<VirtualCamera> rig;
    bool mapped = false;
    for (const auto& [s, r] : map_) {
        if (s == state) {
            rig = r;
            mapped = true;
        }
    }
    if (!mapped) return;
    selected_ = rig;
    for (const auto& [s, r] : map_) {
        // Compares rigs, not states: with A and B mapped to rig 1 and C to rig 2, entering A keeps
        // rig 1 enabled at both entries and disables rig 2.
        if (VirtualCamera* c = r.Get()) c->SetEnabled(r == rig);
    }
}

}  // namespace platform
