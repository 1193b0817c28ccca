#include "platform/ui/CanvasGroup.h"

#include "platform/core/SceneObject.h"

#include <algorithm>

namespace platform {

namespace {
// Calls fn on each counting group from the object up, until one ignores its parents or fn returns false.
template <class Fn>
void ForEachGroup(const SceneObject& object, Fn fn) {
    // Raycasts ask this for every element they test: the components are looked at in place, no list is made.
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            Component& c = o->ComponentAt(i);
            if (c.IsBeingDestroyed()) continue;
            const CanvasGroup* g = detail::ComponentAs<CanvasGroup>(&c);
            if (!g || !g->IsActiveAndEnabled()) continue;
            if (!fn(*g) || g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float alpha = 1.f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= std::clamp(g.alpha, 0.f, 1.f);
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        result = g.interactable;
        return result;
    });
    return result;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        result = g.blocksRaycasts;
        return result;
    });
    return result;
}

}  // namespace platform
