#include "ui/UITransition.h"

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"

namespace Agrimo {

namespace {
void SetTrigger(platform::SceneObject& o, std::string_view name) {
    if (auto* animator = o.GetComponent<platform::Animator>()) animator->SetTrigger(name);
}
}  // namespace

platform::RoutineHandle UITransition::Show() {
    GetSceneObject().SetActive(true);
    SetTrigger(GetSceneObject(), "Show");
    return StartRoutine(platform::Routine().WaitSeconds(Duration));
}

platform::RoutineHandle UITransition::Hide() {
    SetTrigger(GetSceneObject(), "Hide");
    return StartRoutine(platform::Routine().WaitSeconds(Duration).Then([this] { GetSceneObject().SetActive(false); }));
}

}  // namespace Agrimo
