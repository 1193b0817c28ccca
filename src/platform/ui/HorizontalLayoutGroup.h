// Places the children of its object side by side from left to right in sibling order, with padding around
// them and spacing between them. Only active children with a RectTransform take part; children that are
// being destroyed have already left. Each child gets a slot as wide as its LayoutElement's preferred width
// (else its own width) and is placed in it by its pivot; vertically it is aligned inside the padded height.
//
// Placement is recomputed from the current children (one pass over the row) whenever a child's rectangle is
// read and once per frame by the UI system, so adding, removing, activating, resizing or reordering children,
// or changing the fields below, re-lays the row at once. Children jump to their slots; a widget that wants to
// glide reads the slot positions and animates a visible part.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Alignment.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace platform {

class RectTransform;
class UiSystem;

struct LayoutPadding {
    float left = 0.f;
    float right = 0.f;
    float top = 0.f;
    float bottom = 0.f;
};

class HorizontalLayoutGroup final : public Component {
public:
    LayoutPadding padding;
    float spacing = 0.f;
    // Where the row sits when it is narrower than the padded width, and each child inside the padded height.
    HorizontalAlign childAlignX = HorizontalAlign::Left;
    VerticalAlign childAlignY = VerticalAlign::Middle;

    // One placed child: the anchored position the layout gives it and the slot it occupies (left edge and
    // width in the group's local space).
    struct Slot {
        Handle<RectTransform> child;
        glm::vec2 anchoredPosition{0.f};
        float left = 0.f;
        float width = 0.f;
    };
    // The slots of the current children, in order.
    std::vector<Slot> Slots() const;
    // Width the row needs: padding, the slots and the spacing between them.
    float PreferredWidth() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class RectTransform;
    friend class UiSystem;

    struct Member {
        const RectTransform* rect;
        float left;  // from the row's start
        float width;
    };
    // The children taking part, with sizes brought up to date; the row's width without padding.
    float CollectMembers(const RectTransform& own) const;
    float StartX(const RectTransform& own, float rowWidth) const;
    // Where the member's pivot goes, in the group's local space.
    glm::vec2 PivotOf(const Member& m, const RectTransform& own, float start) const;
    // Moves every child taking part to its slot (own must be up to date); true when `of` is one of them.
    bool Arrange(const RectTransform* of) const;
    // Arrange for the frame pass: brings the group's own rectangle up to date first.
    void ArrangeNow() const;

    mutable std::vector<Member> members_;  // scratch, kept to spare allocations
    // Arranging again in the refresh pass it was last arranged in, with no element's size changed since,
    // would write what it wrote: the pass and the UI system's count of size changes at that moment.
    bool ArrangedAlready() const;
    mutable UiSystem* ui_ = nullptr;  // the engine's service, which outlives every group
    mutable std::uint64_t arrangedPass_ = 0;
    mutable std::uint64_t arrangedSizes_ = 0;
};

}  // namespace platform
