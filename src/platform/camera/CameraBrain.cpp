/*
 * Chooses one live rig per step and turns its pose, or a mix of two poses, into the camera's
 * transform and field of view. A change of rig first settles the blend time and the source, which
 * is either a rig that keeps updating or a frozen pose. The live rig's pose is then computed,
 * mixed with the source if a blend runs, stored as the output and applied. That stored output is
 * also what later blends start from when no usable source rig exists.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/Camera.h"
#include "platform/camera/RigRegistry.h"
#include "platform/core/Engine.h"

#include <algorithm>

namespace platform {

namespace {

// Smoothstep: starts and ends at rest, so the view neither lurches off nor bumps into the new rig.
float EaseInOut(float t) {
    t = std::clamp(t, 0.f, 1.f);
    // At a quarter of the time the weight is 0.0625 * 2.5, about 0.156; at half it is 0.5.
    return t * t * (3.f - 2.f * t);
}

}  // namespace

void CameraBrain::SetBlend(std::string from, std::string to, float seconds) {
    for (Override& o : overrides_) {
        // One entry is kept per pair of names, so at most one override can match at each rank in
        // BlendTime.
        if (o.from == from && o.to == to) {
            o.seconds = seconds;
            return;
        }
    }
    overrides_.push_back(Override{std::move(from), std::move(to), seconds});
}

float CameraBrain::BlendTime(const VirtualCamera* from, const VirtualCamera& to) const {
    const std::string_view fromName =
        from ? std::string_view(from->GetSceneObject().Name()) : std::string_view();
    const std::string_view toName = to.GetSceneObject().Name();
    // Rank: 3 both named, 2 source named, 1 destination named, 0 both wildcards.
    int best = -1;
    float seconds = defaultBlend;
    for (const Override& o : overrides_) {
        const bool fromAny = o.from == "*", toAny = o.to == "*";
        // With no previous rig, only a wildcard source can match.
        if (!fromAny && (!from || o.from != fromName)) continue;
        if (!toAny && o.to != toName) continue;
        const int rank = (fromAny ? 0 : 2) + (toAny ? 0 : 1);
        if (rank > best) {
            best = rank;
            seconds = o.seconds;
        }
    }
    return std::max(seconds, 0.f);
}

float CameraBrain::BlendProgress() const {
    if (!blending_) return 1.f;
    return duration_ > 0.f ? std::clamp(elapsed_ / duration_, 0.f, 1.f) : 1.f;
}

VirtualCamera* CameraBrain::PickLive() const {
    const RigRegistry* registry = GetEngine().FindService<RigRegistry>();
    if (!registry) return nullptr;
    VirtualCamera* best = nullptr;
    for (const Handle<VirtualCamera>& h : registry->Rigs()) {
        VirtualCamera* rig = h.Get();
        if (!rig || rig->IsBeingDestroyed() || !rig->IsActiveAndEnabled()) continue;
        // Equal priorities are settled by the larger activation order, so list order does not
        // decide.
        if (!best || rig->Priority() > best->Priority() ||
            (rig->Priority() == best->Priority() && rig->ActivationOrder() > best->ActivationOrder())) {
            best = rig;
        }
    }
    return best;
}

void CameraBrain::OnLateUpdate() {
    const Time& t = GetEngine().GetTime();
    UpdateCameras(ignoreTimeScale ? t.UnscaledDeltaTime() : t.DeltaTime());
}

void CameraBrain::UpdateCameras(float deltaTime) {
    VirtualCamera* live = PickLive();
    if (live != active_.Get()) {
        // Without a rig the camera stays where it is; the next rig blends in from there.
        const float time = (live && hasOutput_) ? BlendTime(active_.Get(), *live) : 0.f;
        if (live && time > 0.f) {
            // A running blend shows a mix that belongs to neither rig, and an empty handle has no
            // pose to follow, so both cases start from the last output, held still.
            if (blending_ || !active_) {
                fromPose_ = output_;
                blendFrom_.Reset();
            } else {
                fromPose_ = active_->Pose();
                blendFrom_ = active_;
            }
            blending_ = true;
            blendJustStarted_ = true;
            elapsed_ = 0.f;
            duration_ = time;
        } else {
            blending_ = false;
        }
        if (live) live->ResetDamping();
        active_ = Handle<VirtualCamera>(live);
    }
    if (!live) {
        // Also needed when the active rig was destroyed: its handle and the pick are then both
        // null, so the change branch above is skipped.
        blending_ = false;
        return;
    }

    const CameraPose& target = live->UpdatePose(deltaTime);
    if (blending_) {
        // The blend's first frame shows the source pose unchanged: time runs from the next frame on.
        if (!blendJustStarted_) elapsed_ += deltaTime;
        blendJustStarted_ = false;
        // The source rig keeps moving while it fades out; if it goes away mid-blend, its last pose
        // stays in use.
        if (VirtualCamera* from = blendFrom_.Get()) fromPose_ = from->UpdatePose(deltaTime);
        // Ending here lands exactly on the target pose; the division below is sound because a
        // blend starts only with a time above zero.
        if (elapsed_ >= duration_) {
            blending_ = false;
            output_ = target;
        } else {
            output_ = CameraPose::Lerp(fromPose_, target, EaseInOut(elapsed_ / duration_));
        }
    } else {
        output_ = target;
    }
    hasOutput_ = true;
    Apply();
}

void CameraBrain::Apply() {
    GetTransform().SetPositionAndRotation(output_.position, output_.rotation);
    // Without a Camera on the object, only the transform follows the rig.
    if (Camera* camera = GetSceneObject().GetComponent<Camera>()) camera->fieldOfView = output_.fieldOfView;
}

}  // namespace platform
