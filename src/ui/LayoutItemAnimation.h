// Lets the visible part of a layout item glide to its slot instead of jumping there when the layout group
// rearranges its slots, and shrinks it away when the item is removed. The visible part is normally a child of
// its slot at local position zero; while it glides it hangs under the requests panel, outside the layout.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/routines/Routine.h"

#include <functional>

namespace platform {
class RectTransform;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class LayoutItemAnimation : public platform::Component {
public:
    static constexpr float RemoveDuration = 0.25f;
    // Wait of a first move, so the new item's slot has been placed by the layout.
    static constexpr float InitializeDelay = 0.1f;
    // Wait after leaving the layout, so the other slots have settled before the glide reads its goal.
    static constexpr float SettleDelay = 0.3f;
    static constexpr float GlideDuration = 0.25f;

    // --- Authored
    // The item's slot inside the layout group.
    platform::Handle<platform::RectTransform> parent;

    // Shrinks the item to nothing; onEndAction runs when the shrink has finished. Later moves do nothing.
    void Remove(std::function<void()> onEndAction);
    // Glides the item from where it is to its slot, following the slot if it moves on the way; onEndAction
    // runs once the item sits on the slot. Several moves may run at once; each ends on the slot.
    platform::RoutineHandle Move(bool initialize, std::function<void()> onEndAction);

    bool IsRemoving() const { return _isRemoving; }

private:
    // Where the item waits and glides: the requests panel, or its own slot when there is no panel.
    platform::SceneObject* GlideParent() const;

    bool _isRemoving = false;
};

}  // namespace Agrimo
