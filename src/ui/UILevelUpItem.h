// One reward line of the level-up popup: an icon and a name (the money amount, or the land kind unlocked).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

#include <string>

namespace platform {
class Image;
class TextLabel;
}  // namespace platform

namespace Agrimo {

class UILevelUpItem : public platform::Component {
public:
    struct Authored {
        platform::Handle<platform::Image> icon;
        platform::Handle<platform::TextLabel> nameText;
        // A "new" badge that keeps its authored look.
        platform::Handle<platform::SceneObject> newText;
    };

    UILevelUpItem() = default;
    explicit UILevelUpItem(Authored authored) : a_(std::move(authored)) {}

    void Refresh(const std::string& sprite, const std::string& name);

    const Authored& Parts() const { return a_; }

private:
    Authored a_;
};

}  // namespace Agrimo
