/*
 * Feeds fill and clamp to one renderer in two modes. While a group block is followed, the renderer
 * is given that block and CurrentValue reads from it; otherwise the values are written to the
 * renderer itself and the fill is remembered in _currentValue. FollowGroupValues changes between
 * the modes.
 */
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

float GroundAnimation::CurrentValue() const {
    // A group block without a fill falls back to the ground's own last value.
    return groupValues_ ? groupValues_->GetFloat(Fill(), _currentValue) : _currentValue;
}

void GroundAnimation::FollowGroupValues(std::shared_ptr<const platform::MaterialPropertyBlock> values) {
    if (values == groupValues_) return;
    // Must come before the pointer is replaced, as it reads the old block. Moving straight from
    // one group to another copies nothing, because the new block takes over.
    if (groupValues_ && !values) KeepShownValues();
    groupValues_ = std::move(values);
    if (auto* renderer = mesh.Get()) renderer->ShareValues(groupValues_);
}

void GroundAnimation::KeepShownValues() {
    // Dereferenced unchecked: the caller has made sure that a block is being followed.
    const platform::MaterialPropertyBlock& shown = *groupValues_;
    if (shown.HasFloat(Fill())) _currentValue = shown.GetFloat(Fill());
    auto* renderer = mesh.Get();
    if (!renderer) return;
    if (shown.HasFloat(Fill())) renderer->SetPropertyBlockFloat(Fill(), shown.GetFloat(Fill()));
    if (shown.HasVector(FillClamp())) renderer->SetPropertyBlockVector(FillClamp(), shown.GetVector(FillClamp()));
}

void GroundAnimation::SetCurrentValue(float value) {
    // Stored before the renderer test, so the value is remembered even without a renderer.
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
