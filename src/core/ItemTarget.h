// What a flying item aims at: a counter of the HUD (money, experience). The rules send items to it without
// knowing the widget; the widget answers an arrival (its icon punches).
#pragma once

#include "platform/core/Component.h"

namespace platform {
class Transform;
}  // namespace platform

namespace Agrimo {

class ItemTarget : public platform::Component {
public:
    // Where items aim: the icon, or the target itself when it has none.
    virtual platform::Transform& IconTransform() const = 0;
    // An item arrived (called before its gain is shown).
    virtual void AnimateIcon() = 0;
};

}  // namespace Agrimo
