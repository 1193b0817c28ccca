#include "dioramas/GroundAnimation.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderProperty.h"

namespace Agrimo {

int GroundAnimation::Fill() {
    static const int id = platform::ShaderProperty::Id("_Fill");
    return id;
}

int GroundAnimation::FillClamp() {
    static const int id = platform::ShaderProperty::Id("_Fill_Clamp");
    return id;
}

void GroundAnimation::OnCreate() { PropBlock = platform::MaterialPropertyBlock(); }

float GroundAnimation::MinZ() const {
    const auto* renderer = mesh.Get();
    return renderer ? renderer->WorldBounds().min.z : 0.f;
}

float GroundAnimation::MaxZ() const {
    const auto* renderer = mesh.Get();
    return renderer ? renderer->WorldBounds().max.z : 0.f;
}

void GroundAnimation::SetCurrentValue(float value) {
    _currentValue = value;
    auto* renderer = mesh.Get();
    if (!renderer) return;
    renderer->SetPropertyBlockFloat(Fill(), value);  // every frame for every ground: no block copies
}

void GroundAnimation::UpdateClampValue(const glm::vec2& value) {
    auto* renderer = mesh.Get();
    if (!renderer) return;
    // Written for every ground of a group whenever its bounds change: in place, no block copies.
    renderer->SetPropertyBlockVector(FillClamp(), glm::vec4(value.x, value.y, 0.f, 0.f));
}

}  // namespace Agrimo
