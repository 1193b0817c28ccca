// Tells the layout group of its parent how wide this element wants to be, or to leave it alone.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class LayoutElement final : public Component {
public:
    // Width the layout reserves for the element, in canvas units; negative: the element's own width.
    float preferredWidth = -1.f;
    // Not placed by the layout and takes no room in it (a badge floating over a row, say).
    bool ignoreLayout = false;
};

}  // namespace platform
