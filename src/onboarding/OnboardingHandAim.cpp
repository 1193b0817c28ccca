/*
 * Turns screen points into world points on the hand's plane and feeds them to the hand. Aim runs
 * on enable and on each update, either moving the two ends of the drag or placing a resting hand
 * directly.
 */
#include "onboarding/OnboardingHandAim.h"

#include "onboarding/OnboardingHand.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Agrimo {

bool OnboardingHandAim::ToHandPlane(const glm::vec2& screen, glm::vec3& world) const {
    const OnboardingHand* h = hand.Get();
    if (!h) return false;
    // The parent's plane rather than the hand's own: the hand moves and scales inside it.
    const platform::RectTransform& own = h->MovedRect();
    // A hand without a parent rectangle uses its own plane.
    const platform::RectTransform* plane = own.ParentRect() ? own.ParentRect() : &own;
    glm::vec2 local;
    return plane->ScreenPointToLocal(screen, local, &world);
}

void OnboardingHandAim::Aim() {
    OnboardingHand* h = hand.Get();
    // Without a start callback nothing is aimed, even when target is set.
    if (!h || !start) return;
    glm::vec3 from;
    const std::optional<glm::vec2> startPoint = start();
    const bool hasFrom = startPoint && ToHandPlane(*startPoint, from);
    if (!target) {
        if (hasFrom) h->PlaceAt(from);
        return;
    }
    // Each end updates on its own, so one missing point leaves only that end at its last value.
    if (hasFrom) h->startPosition = from;
    glm::vec3 to;
    if (const std::optional<glm::vec2> targetPoint = target(); targetPoint && ToHandPlane(*targetPoint, to)) {
        h->targetPosition = to;
    }
}

}  // namespace Agrimo
