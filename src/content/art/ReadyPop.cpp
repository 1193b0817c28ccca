#include "content/art/ReadyPop.h"

#include "dioramas/GroundAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Agrimo {

void ReadyPop::OnUpdate() {
    // Only a look: without a picture there is nothing to do, for good.
    if (GetEngine().Headless()) {
        PauseUpdates(true);
        return;
    }
    const GroundAnimation* g = ground.Get();
    if (!g) return;
    const float v = g->CurrentValue();
    // Only the crossing pops: a land that stays full, or starts full, does not bounce again.
    if (v >= ReadyFill && last_ < ReadyFill && last_ > 0.f) {
        auto& tweens = GetEngine().GetService<platform::Tweens>();
        tweens.Kill(GetSceneObject());
        GetTransform().SetLocalScale(glm::vec3(1.f));
        tweens.PunchScale(GetSceneObject(), glm::vec3(0.18f, 0.3f, 0.18f), PopDuration, 6, 1.f);
        ++pops_;
    }
    last_ = v;
}

}  // namespace Agrimo
