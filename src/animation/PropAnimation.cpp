/*
 * Hides a prop by deactivating it, either directly or as the last step of a delayed scale tween.
 */
#include "animation/PropAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Agrimo {

void PropAnimation::Hide() {
    auto& engine = GetEngine();
    const float wait = engine.GetRandom().Range(delay.x, delay.y);
    platform::Handle<platform::SceneObject> self = GetSceneObject().GetHandle();
    engine.GetService<platform::Tweens>()
        .Scale(GetSceneObject(), 0.f, HideDuration)
        .SetEase(platform::Ease::InBack)
        .SetDelay(wait)
        .OnComplete([self] {
            // Looked up again through the handle, because the object may be gone when the tween
            // completes.
            if (auto* o = self.Get()) o->SetActive(false);
        });
}

void PropAnimation::InstantHide() { GetSceneObject().SetActive(false); }

}  // namespace Agrimo
