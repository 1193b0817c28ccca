/*
 * Opens and closes a bubble with scale tweens and passes its button's taps to the group set last.
 * Init comes before the first Show and leaves the bubble hidden. A closing clears shown_ and
 * deactivates the object only when its tween completes, so a bubble that is still shrinking counts
 * as shown.
 */
#include "ui/UIDioramaCooldown.h"

#include "dioramas/DioramaGroup.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Agrimo {

platform::SceneObject& UIDioramaCooldown::Bubble() const {
    auto* b = bubble.Get();
    return b ? *b : GetSceneObject();
}

void UIDioramaCooldown::Init(DioramaGroup& group, const DioramaData& data) {
    group_ = platform::Handle<DioramaGroup>(&group);
    if (auto* icon = resourceIcon.Get()) {
        if (data.ResourceData()) icon->sprite = data.ResourceData()->Icon();
    }
    // One handler per bubble: a bubble reused with another group taps the group it was set up with last.
    if (!bound_) {
        if (auto* b = button.Get()) {
            b->Clicked.Subscribe(*this, [this] {
                if (auto* g = group_.Get()) g->OnTap();
            });
            bound_ = true;
        }
    }
    // Ended before the reset, or the old closing could complete later and hide the bubble after it
    // was opened for its new group.
    _hideTween.Kill();
    _hideTween = platform::TweenHandle();
    shown_ = false;
    Bubble().SetActive(false);
}

void UIDioramaCooldown::Show(bool show) {
    auto& tweens = GetEngine().GetService<platform::Tweens>();
    platform::SceneObject& target = Bubble();
    if (show) {
        // Reopened while closing: shown_ is still true and the object still active, so the size
        // jumps back to full without a new opening.
        if (_hideTween.IsActive()) {
            _hideTween.Kill();
            _hideTween = platform::TweenHandle();
            target.GetTransform().SetLocalScale(_startSize);
            return;
        }
        shown_ = true;
        target.SetActive(true);
        // Starts from nothing and grows to a scale of 1.2 in 0.2 seconds.
        target.GetTransform().SetLocalScale(glm::vec3(0.f));
        platform::Handle<platform::SceneObject> glow = glowFx;
        tweens.Scale(target, _startSize, ShowDuration).SetEase(platform::Ease::InOutBack).OnComplete([glow] {
            if (auto* g = glow.Get()) g->SetActive(true);
        });
        return;
    }
    if (auto* g = glowFx.Get()) g->SetActive(false);
    // The callback holds a handle instead of a bare this, so it can tell when the component has
    // gone before the shrink ended.
    platform::Handle<UIDioramaCooldown> self(this);
    _hideTween = tweens.Scale(target, glm::vec3(0.f), ShowDuration)
                     .SetEase(platform::Ease::InOutBack)
                     .OnComplete([self] {
                         auto* c = self.Get();
                         if (!c) return;
                         c->shown_ = false;
                         c->Bubble().SetActive(false);
                         c->_hideTween = platform::TweenHandle();
                     });
}

}  // namespace Agrimo
