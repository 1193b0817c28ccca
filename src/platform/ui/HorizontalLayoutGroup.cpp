#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace platform {

template <class Fn>
float HorizontalLayoutGroup::ForEachSlot(Fn fn) const {
    const SceneObject& self = GetSceneObject();
    float x = 0.f;
    bool first = true;
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        SceneObject& child = self.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        // Lookups skip components whose destruction is pending, so a child being destroyed leaves at once.
        RectTransform* rt = child.GetComponent<RectTransform>();
        if (!rt) continue;
        const LayoutElement* element = child.GetComponent<LayoutElement>();
        if (element && !element->Enabled()) element = nullptr;
        if (element && element->ignoreLayout) continue;
        const float width =
            (element && element->preferredWidth >= 0.f) ? element->preferredWidth : rt->RawSize().x;
        if (!first) x += spacing;
        first = false;
        fn(*rt, x, width);
        x += width;
    }
    return x;
}

float HorizontalLayoutGroup::StartX(float rowWidth) const {
    const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    const UiRect rect = own->RawRect();
    const float available = rect.Width() - padding.left - padding.right;
    return rect.min.x + padding.left + (available - rowWidth) * AlignFactor(childAlignX);
}

std::optional<glm::vec2> HorizontalLayoutGroup::PivotPositionOf(const RectTransform& child) const {
    const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    if (!own) return std::nullopt;
    const float start = StartX(ForEachSlot([](RectTransform&, float, float) {}));
    const UiRect rect = own->RawRect();
    std::optional<glm::vec2> out;
    ForEachSlot([&](RectTransform& rt, float left, float width) {
        if (&rt != &child) return;
        const glm::vec2 size = rt.RawSize();
        const float available = rect.Height() - padding.top - padding.bottom;
        const float bottom = rect.min.y + padding.bottom + (available - size.y) * AlignFactor(childAlignY);
        out = glm::vec2(start + left + rt.Pivot().x * width, bottom + rt.Pivot().y * size.y);
    });
    return out;
}

std::vector<HorizontalLayoutGroup::Slot> HorizontalLayoutGroup::Slots() const {
    std::vector<Slot> slots;
    const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    if (!own) return slots;
    own->Refresh();
    const float start = StartX(ForEachSlot([](RectTransform&, float, float) {}));
    ForEachSlot([&](RectTransform& rt, float left, float width) {
        Slot slot;
        slot.child = Handle<RectTransform>(&rt);
        slot.left = start + left;
        slot.width = width;
        if (std::optional<glm::vec2> pivot = PivotPositionOf(rt)) {
            slot.anchoredPosition = *pivot - rt.AnchorReference(*own);
        }
        slots.push_back(std::move(slot));
    });
    return slots;
}

float HorizontalLayoutGroup::PreferredWidth() const {
    return padding.left + padding.right + ForEachSlot([](RectTransform&, float, float) {});
}

}  // namespace platform
