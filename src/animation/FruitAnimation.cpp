#include "animation/FruitAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Agrimo {

void FruitAnimation::Harvest() {
    // A grow still running would otherwise bring the picked fruit back.
    GetEngine().GetService<platform::Tweens>().Kill(GetSceneObject());
    GetTransform().SetLocalScale(glm::vec3(0.f));
}

void FruitAnimation::Grow() { GetEngine().GetService<platform::Tweens>().Scale(GetSceneObject(), 1.f, GrowDuration); }

}  // namespace Agrimo
