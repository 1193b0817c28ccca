// The harvest bubble over a diorama group: the group's resource icon, a glow while fully open and a button
// that taps the group. It scales in and out; the group decides when.
#pragma once

#include "core/DioramaData.h"
#include "dioramas/ProductionBubble.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/TweenHandle.h"

#include <glm/vec3.hpp>

namespace platform {
class Button;
class Image;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class DioramaGroup;

class UIDioramaCooldown : public ProductionBubble {
public:
    static constexpr float ShowDuration = 0.2f;

    // --- Authored
    platform::Handle<platform::SceneObject> bubble;  // the part that scales; the component's own object when empty
    platform::Handle<platform::Image> resourceIcon;
    platform::Handle<platform::SceneObject> glowFx;
    platform::Handle<platform::Button> button;

    // Shows data's resource icon, binds the button to the group's tap (once per bubble) and hides the bubble.
    void Init(DioramaGroup& group, const DioramaData& data) override;
    void Show(bool show) override;
    // True from the start of an opening until a closing completes.
    bool Shown() const override { return shown_; }

private:
    platform::SceneObject& Bubble() const;

    const glm::vec3 _startSize{1.2f, 1.2f, 1.2f};
    platform::TweenHandle _hideTween;
    platform::Handle<DioramaGroup> group_;
    bool bound_ = false;
    bool shown_ = false;
};

}  // namespace Agrimo
