// Drives the camera on its object from virtual camera rigs: each late update it picks the live rig
// (enabled, highest priority) and moves the camera onto that rig's pose. When the live rig changes it
// blends from the previous view to the new one over the authored time, eased in and out; a change during
// a blend starts a new blend from the pose shown at that moment, so the view never jumps.
#pragma once

#include "platform/camera/CameraPose.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CameraBrain : public Component {
public:
    // Blend seconds for a change between two rigs that no override names; 0 cuts.
    float defaultBlend = 1.f;
    // Blend on real time, unaffected by the time scale.
    bool ignoreTimeScale = false;

    // Blend seconds for changes from the rig named `from` to the rig named `to` (rig object names; "*"
    // stands for any rig). The most specific match wins: both names, then the source, then the destination.
    void SetBlend(std::string from, std::string to, float seconds);
    // The blend time the brain uses for a change; from may be null (no rig was live).
    float BlendTime(const VirtualCamera* from, const VirtualCamera& to) const;

    Handle<VirtualCamera> ActiveRig() const { return active_; }
    bool IsBlending() const { return blending_; }
    // 0 to 1 through the running blend, before easing; 1 when none runs.
    float BlendProgress() const;
    // The pose last written into the camera.
    const CameraPose& Output() const { return output_; }

    // One step of the brain (the late update calls it with the frame time).
    void UpdateCameras(float deltaTime);

protected:
    void OnLateUpdate() override;

private:
    struct Override {
        std::string from;
        std::string to;
        float seconds;
    };

    VirtualCamera* PickLive() const;
    void Apply();

    std::vector<Override> overrides_;
    Handle<VirtualCamera> active_;
    Handle<VirtualCamera> blendFrom_;  // live source of the blend; empty when it starts from a still pose
    CameraPose fromPose_;              // the source pose, refreshed while the source rig lives
    CameraPose output_;
    bool hasOutput_ = false;
    bool blending_ = false;
    bool blendJustStarted_ = false;
    float elapsed_ = 0.f;
    float duration_ = 0.f;
};

}  // namespace platform
