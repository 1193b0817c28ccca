#include "ui/UITransition.h"

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"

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

platform::RoutineHandle UITransition::Show() {
    GetSceneObject().SetActive(true);
    SetTrigger(kShow);
    return StartRoutine(platform::Routine().WaitSeconds(Duration));
}

platform::RoutineHandle UITransition::Hide() {
    SetTrigger(kHide);
    return StartRoutine(platform::Routine().WaitSeconds(Duration).Then([this] { GetSceneObject().SetActive(false); }));
}

}  // namespace Agrimo
