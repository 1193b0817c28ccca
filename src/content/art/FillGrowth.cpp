#include "content/art/FillGrowth.h"

#include "dioramas/GroundAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderProperty.h"

#include <glm/common.hpp>

#include <cmath>

namespace Agrimo {

void FillGrowth::OnUpdate() {
    // Only a look: without a picture there is nothing to do, for good.
    if (GetEngine().Headless()) {
        PauseUpdates(true);
        return;
    }
    const GroundAnimation* g = ground.Get();
    if (!g) return;
    const float v = glm::clamp(g->CurrentValue(), 0.f, 1.f);
    // Ripening eases in, so the fruit stays green for most of the cycle and colours towards the end.
    const float t = v * v;
    if (std::abs(t - applied_) < 0.002f) return;
    applied_ = t;
    if (scaleGrows) GetTransform().SetLocalScale(glm::mix(emptyScale, fullScale, t));
    // In place: the renderer's other overrides stay as they are, and nothing is copied each frame.
    static const int baseColor = platform::ShaderProperty::Id("_BaseColor");
    if (auto* r = tinted.Get()) r->SetPropertyBlockVector(baseColor, glm::mix(emptyColor, fullColor, t));
}

}  // namespace Agrimo
