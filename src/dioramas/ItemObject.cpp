/*
 * Flies a pooled item in two chained tweens: Jump scatters it, then its completion calls
 * MoveToPosition or MoveToItem, which both end in Fly. Fly waits, moves the item to the target,
 * runs the arrival callback and releases the item to the pool. Handles to the item and its target
 * are carried between the steps and resolved again at each one, since either may be gone by then.
 */
#include "dioramas/ItemObject.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/TextLabel3D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/Tweens.h"
#include "core/ItemTarget.h"

#include <fmt/format.h>

namespace Agrimo {

void ItemObject::SetCount(int value) {
    auto* label = countText.Get();
    if (!label) return;
    label->text = fmt::format("x{}", value);
    label->SetEnabled(true);
}

void ItemObject::OnRelease() {
    platform::Poolable::OnRelease();
    // The label is hidden on release, so a reused item shows no old count until SetCount enables
    // it again.
    if (auto* label = countText.Get()) label->SetEnabled(false);
}

void ItemObject::SetTrail(bool on) {
    auto* t = trail.Get();
    if (!t) return;
    // A fresh flight starts its streak where the item is, not where the last one ended.
    if (on && !t->emitting) t->Clear();
    t->emitting = on;
}

void ItemObject::MoveTo(platform::SceneObject& target, std::function<void()> onEndAction) {
    platform::Handle<platform::SceneObject> to(&target);
    platform::Handle<ItemObject> self(this);
    // The lambda is mutable so that the callback can be moved on into the second step instead of
    // copied.
    Jump([self, to, onEndAction = std::move(onEndAction)]() mutable {
        if (auto* item = self.Get()) item->MoveToPosition(to, std::move(onEndAction));
    });
}

void ItemObject::MoveTo(ItemTarget& target, std::function<void()> onEndAction) {
    platform::Handle<ItemTarget> to(&target);
    platform::Handle<ItemObject> self(this);
    Jump([self, to, onEndAction = std::move(onEndAction)]() mutable {
        if (auto* item = self.Get()) item->MoveToItem(to, std::move(onEndAction));
    });
}

void ItemObject::Jump(std::function<void()> onLanded) {
    // The hop leaves no streak; Fly turns the trail on again.
    SetTrail(false);
    auto& random = GetEngine().GetRandom();
    const glm::vec3 p = GetTransform().Position();
    // The landing area is a square: from x = 3 the item lands between 2 and 4, with z treated
    // alike and y set to 0 whatever the starting height.
    const float rx = random.Range(-ExplosionRadius, ExplosionRadius);
    const float rz = random.Range(-ExplosionRadius, ExplosionRadius);
    GetEngine()
        .GetService<platform::Tweens>()
        .Jump(GetSceneObject(), glm::vec3(p.x + rx, 0.f, p.z + rz), ExplosionPower, 1, BaseMoveToDuration)
        .OnComplete(std::move(onLanded));
}

void ItemObject::MoveToPosition(const platform::Handle<platform::SceneObject>& target,
                                std::function<void()> onEndAction) {
    Fly(target, std::move(onEndAction));
}

void ItemObject::MoveToItem(const platform::Handle<ItemTarget>& target, std::function<void()> onEndAction) {
    ItemTarget* counter = target.Get();
    // A counter that is gone gives an empty handle, which Fly answers by releasing the item
    // without a callback.
    platform::Handle<platform::SceneObject> icon(counter ? &counter->IconTransform().Owner() : nullptr);
    Fly(icon, [target, onEndAction = std::move(onEndAction)] {
        if (ItemTarget* arrivedAt = target.Get()) arrivedAt->AnimateIcon();
        if (onEndAction) onEndAction();
    });
}

void ItemObject::Fly(const platform::Handle<platform::SceneObject>& target, std::function<void()> onArrived) {
    platform::SceneObject* to = target.Get();
    if (!to) {
        // The counter went away while the item was in the air: nothing to show the gain on.
        ReleaseToPool();
        return;
    }
    SetTrail(true);
    // Gives 0.35 to 0.65, so items launched together arrive spread out.
    const float duration =
        BaseMoveToDuration + GetEngine().GetRandom().Range(-DeltaMoveDuration, DeltaMoveDuration);
    platform::Handle<ItemObject> self(this);
    // The target's position is read once here, before the delay, so a target that moves later is
    // not followed.
    GetEngine()
        .GetService<platform::Tweens>()
        .Move(GetSceneObject(), to->GetTransform().Position(), duration)
        .SetEase(platform::Ease::InSine)
        .SetDelay(waitTimeAfterExplosion)
        .OnComplete([self, onArrived = std::move(onArrived)] {
            if (onArrived) onArrived();
            if (auto* item = self.Get()) item->ReleaseToPool();
        });
}

void ItemObject::ReleaseToPool() { GetEngine().GetService<platform::ObjectPool>().Release(GetSceneObject()); }

}  // namespace Agrimo
