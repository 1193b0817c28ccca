// Clips its subtree to its own rectangle: descendants are drawn only inside it and are not hit outside it
// (the viewport of a scroll view). Clipping applies while the mask is enabled on an active object.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class RectMask final : public Component {};

}  // namespace platform
