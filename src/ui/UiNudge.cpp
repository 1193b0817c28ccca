/*
 * Plays short tweens on a UI object that callers may restart at any moment. The methods are
 * static, so the shake keeps its memory on the object itself, in a small component added at the
 * first shake.
 */
#include "ui/UiNudge.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

#include <glm/vec3.hpp>

#include <cmath>

namespace Agrimo {

namespace {

// Where a shaken rectangle rests: kept across shakes so a shake started during another does not drift.
struct ShakeRest : platform::Component {
    // Taken once, at the first shake, and not read again from the rectangle, which may be
    // displaced in mid-swing.
    glm::vec2 anchored{0.f};
};

}  // namespace

void UiNudge::Shake(platform::SceneObject& rectObject, float amplitude) {
    auto* rect = rectObject.GetComponent<platform::RectTransform>();
    if (!rect) return;
    auto* rest = rectObject.GetComponent<ShakeRest>();
    auto& tweens = rectObject.GetEngine().GetService<platform::Tweens>();
    if (!rest) {
        rest = &rectObject.AddComponent<ShakeRest>();
        rest->anchored = rect->AnchoredPosition();
    } else {
        tweens.Kill(rectObject);
        rect->SetAnchoredPosition(rest->anchored);
    }
    const platform::Handle<platform::RectTransform> target(rect);
    const glm::vec2 at = rest->anchored;
    // Three swings that die away, ending exactly at rest.
    tweens.Float(rectObject, 0.f, 1.f, ShakeDuration, [target, at, amplitude](float t) {
        if (auto* r = target.Get()) {
            // The sine covers three full turns while (1 - t) shrinks to 0. With amplitude 16, t =
            // 1/12 gives 16 * 11/12 * 1, about 14.7 to the right.
            const float offset = amplitude * (1.f - t) * std::sin(t * 6.f * 3.14159265f);
            r->SetAnchoredPosition({at.x + offset, at.y});
        }
    });
}

void UiNudge::Pulse(platform::SceneObject& object, float amount) {
    auto& tweens = object.GetEngine().GetService<platform::Tweens>();
    // Passing true asks for the running tween to be completed, so the new punch starts from the
    // resting scale.
    tweens.Kill(object, true);
    tweens.PunchScale(object, glm::vec3(amount), PulseDuration, 4, 0.5f);
}

}  // namespace Agrimo
