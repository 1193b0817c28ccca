// A HUD counter of one resource: its icon and its amount (the money counter is one). Flying items aim at
// its icon and make it punch when they arrive.
#pragma once

#include "core/ItemTarget.h"
#include "core/ResourceData.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/TweenHandle.h"

#include <cstdint>
#include <string>

namespace platform {
class Image;
class TextLabel;
class Transform;
}  // namespace platform

namespace Agrimo {

class UIItem : public ItemTarget {
public:
    // Swing of the icon's punch when an item arrives.
    static constexpr float IconPunch = 1.075f;
    static constexpr float IconPunchDuration = 0.2f;

    // --- Authored
    platform::Handle<platform::Image> icon;
    platform::Handle<platform::TextLabel> countText;

    const ResourceDataRef& Resource() const { return _resource; }
    // The same record again changes nothing; an empty one is stored and leaves the icon as it is.
    void SetResource(ResourceDataRef resource);
    std::int64_t Count() const { return _count; }
    void SetCount(std::int64_t value);

    // Where flying items aim: the icon, or the counter itself when it has none.
    platform::Transform& IconTransform() const override;
    // Restarts the icon's punch from its resting scale, so quick arrivals never leave it grown.
    void AnimateIcon() override;

    // What the counter shows (also without authored labels).
    const std::string& CountText() const { return countText_; }
    const std::string& IconSprite() const { return iconSprite_; }

private:
    ResourceDataRef _resource;
    std::int64_t _count = 0;
    platform::TweenHandle _iconTween;
    std::string countText_ = "0";
    std::string iconSprite_;
};

}  // namespace Agrimo
