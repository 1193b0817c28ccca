/*
 * Lays out a row in two steps. CollectMembers records each participating child's offset and width
 * in the shared members_ list, then StartX and PivotOf turn these into positions in the group's
 * local space. Arrange writes the positions to the children, while Slots only reports them. The
 * group's own rectangle must be current first: ArrangeNow, Slots and PreferredWidth refresh it
 * themselves, Arrange relies on its caller.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void HorizontalLayoutGroup::OnCreate() {
    ui_ = &GetEngine().GetService<UiSystem>();
    ui_->AddGroup(*this);
}

void HorizontalLayoutGroup::OnDestroy() {
    if (auto* ui = GetEngine().FindService<UiSystem>()) ui->RemoveGroup(*this);
}

float HorizontalLayoutGroup::CollectMembers(const RectTransform& own) const {
    members_.clear();
    const SceneObject& self = GetSceneObject();
    float x = 0.f;
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        SceneObject& child = self.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        // Lookups skip components whose destruction is pending, so a child being destroyed leaves at once.
        const RectTransform* rt = RectTransform::Find(child);
        if (!rt) continue;
        const LayoutElement* element = rt->Lookups().layoutElement;
        // A disabled element counts as absent, so neither its width nor its ignoreLayout applies.
        if (element && !element->Enabled()) element = nullptr;
        if (element && element->ignoreLayout) continue;
        // Must precede RawSize, which would otherwise return a stale width.
        rt->UpdateSize(own);
        const float width =
            (element && element->preferredWidth >= 0.f) ? element->preferredWidth : rt->RawSize().x;
        // Widths 100 and 50 with spacing 10 give lefts 0 and 110 and a row width of 160.
        if (!members_.empty()) x += spacing;
        members_.push_back({rt, x, width});
        x += width;
    }
    return x;
}

float HorizontalLayoutGroup::StartX(const RectTransform& own, float rowWidth) const {
    const UiRect rect = own.RawRect();
    const float available = rect.Width() - padding.left - padding.right;
    // A row wider than the padded space makes the difference negative, so any nonzero factor
    // shifts the start left of the padding.
    return rect.min.x + padding.left + (available - rowWidth) * AlignFactor(childAlignX);
}

glm::vec2 HorizontalLayoutGroup::PivotOf(const Member& m, const RectTransform& own, float start) const {
    const UiRect rect = own.RawRect();
    const float available = rect.Height() - padding.top - padding.bottom;
    const glm::vec2 size = m.rect->RawSize();
    const float bottom = rect.min.y + padding.bottom + (available - size.y) * AlignFactor(childAlignY);
    // Horizontally the pivot is taken within the slot, not the child's own width: a child 60 wide
    // with pivot 0.5 in a slot of 100 sits centred, 20 from each side.
    return {start + m.left + m.rect->Pivot().x * m.width, bottom + m.rect->Pivot().y * size.y};
}

bool HorizontalLayoutGroup::ArrangedAlready() const {
    return ui_ && ui_->refreshPass_ != 0 && arrangedPass_ == ui_->refreshPass_ && arrangedSizes_ == ui_->sizeChanges_;
}

bool HorizontalLayoutGroup::Arrange(const RectTransform* of) const {
    const RectTransform* own = RectTransform::Find(GetSceneObject());
    if (!own) return false;
    if (ArrangedAlready()) {
        // Every member took its place then; the members are those found then.
        for (const Member& m : members_) {
            if (m.rect == of) return true;
        }
        return false;
    }
    const float start = StartX(*own, CollectMembers(*own));
    bool found = false;
    for (const Member& m : members_) {
        const RectTransform& rt = *m.rect;
        const glm::vec2 pivot = PivotOf(m, *own, start);
        // Stored together with the local position, so that UpdatePlacement later sees neither a
        // pending change nor an outside move.
        rt.anchoredPosition_ = pivot - rt.AnchorReference(*own);
        rt.WriteLocalPosition(pivot);
        rt.placementDirty_ = false;
        found = found || &rt == of;
    }
    if (ui_ && ui_->refreshPass_ != 0) {
        // Stamped after CollectMembers, because its UpdateSize calls can raise the size count
        // themselves; an earlier stamp would look outdated at once.
        arrangedPass_ = ui_->refreshPass_;
        arrangedSizes_ = ui_->sizeChanges_;
    }
    return found;
}

void HorizontalLayoutGroup::ArrangeNow() const {
    if (const RectTransform* own = RectTransform::Find(GetSceneObject())) {
        own->Refresh();
        Arrange(nullptr);
    }
}

std::vector<HorizontalLayoutGroup::Slot> HorizontalLayoutGroup::Slots() const {
    std::vector<Slot> slots;
    const RectTransform* own = RectTransform::Find(GetSceneObject());
    if (!own) return slots;
    own->Refresh();
    const float start = StartX(*own, CollectMembers(*own));
    for (const Member& m : members_) {
        Slot slot;
        slot.child = Handle<RectTransform>(const_cast<RectTransform*>(m.rect));
        slot.left = start + m.left;
        slot.width = m.width;
        // Same result as in Arrange, but the child's stored position is left alone.
        slot.anchoredPosition = PivotOf(m, *own, start) - m.rect->AnchorReference(*own);
        slots.push_back(std::move(slot));
    }
    return slots;
}

float HorizontalLayoutGroup::PreferredWidth() const {
    const RectTransform* own = RectTransform::Find(GetSceneObject());
    if (!own) return padding.left + padding.right;
    own->Refresh();
    return padding.left + padding.right + CollectMembers(*own);
}

}  // namespace platform
