#include "ui/UITransition.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

namespace Agrimo {

namespace {
const int kShow = platform::Animator::IdOf("Show");
const int kHide = platform::Animator::IdOf("Hide");
}  // namespace

void UITransition::SetTrigger(int id) {
    auto* a = animator.Get();
    if (!a) a = GetSceneObject().GetComponent<platform::Animator>();
    if (a) a->SetTrigger(id);
}

void UITransition::StopPrevious() {
    routine_.Stop();
    if (auto* group = fade.Get()) GetEngine().GetService<platform::Tweens>().Kill(group->GetSceneObject());
}

void UITransition::SetAlpha(float alpha) {
    if (auto* group = fade.Get()) group->alpha = alpha;
}

void UITransition::FadeTo(float alpha) {
    auto* group = fade.Get();
    if (!group) return;
    platform::Handle<platform::CanvasGroup> target(group);
    platform::Property<float> value{[target] { return target.Get() ? target.Get()->alpha : 0.f; },
                                    [target](const float& a) {
                                        if (auto* g = target.Get()) g->alpha = a;
                                    }};
    GetEngine().GetService<platform::Tweens>().Float(group->GetSceneObject(), std::move(value), alpha, FadeDuration);
}

platform::RoutineHandle UITransition::Show() {
    StopPrevious();
    // From nothing when it was gone; from where it stands when a Hide was under way.
    if (!GetSceneObject().ActiveSelf()) SetAlpha(0.f);
    GetSceneObject().SetActive(true);
    SetTrigger(kShow);
    FadeTo(1.f);
    // Covering at the end even if the fade was killed on the way (the farm switch kills all tweens).
    routine_ = StartRoutine(platform::Routine().WaitSeconds(Duration).Then([this] { SetAlpha(1.f); }));
    return routine_;
}

platform::RoutineHandle UITransition::Hide() {
    StopPrevious();
    SetTrigger(kHide);
    FadeTo(0.f);
    routine_ = StartRoutine(platform::Routine().WaitSeconds(Duration).Then([this] {
        GetSceneObject().SetActive(false);
        SetAlpha(1.f);  // covering again whenever it is next turned on
    }));
    return routine_;
}

}  // namespace Agrimo
