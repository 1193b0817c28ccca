/*
 * Answers what a renderer will draw with and where, and lists it in the RenderWorld between
 * OnEnable and OnDisable. The Effective lookups go through the same layers in the same order for
 * floats, vectors and textures. Nothing is cached, so a changed block, material or transform shows
 * in the next call.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShaderProperty.h"

namespace platform {

float MeshRenderer::EffectiveFloat(int id, float fallback) const {
    // The first layer that has the id decides: with no shared value, 0.5 in the block and 1 in the
    // material, the result is 0.5.
    if (shared_ && shared_->HasFloat(id)) return shared_->GetFloat(id);
    if (block_.HasFloat(id)) return block_.GetFloat(id);
    return material ? material->GetFloat(id, fallback) : fallback;
}
float MeshRenderer::EffectiveFloat(std::string_view name, float fallback) const {
    // The name is turned into an id on every call; frequent callers can keep the id and use the
    // other overload.
    return EffectiveFloat(ShaderProperty::Id(name), fallback);
}

glm::vec4 MeshRenderer::EffectiveVector(int id, const glm::vec4& fallback) const {
    if (shared_ && shared_->HasVector(id)) return shared_->GetVector(id);
    if (block_.HasVector(id)) return block_.GetVector(id);
    return material ? material->GetVector(id, fallback) : fallback;
}
glm::vec4 MeshRenderer::EffectiveVector(std::string_view name, const glm::vec4& fallback) const {
    return EffectiveVector(ShaderProperty::Id(name), fallback);
}

std::string MeshRenderer::EffectiveTexture(int id, std::string_view fallback) const {
    if (shared_ && shared_->HasTexture(id)) return shared_->GetTexture(id);
    if (block_.HasTexture(id)) return block_.GetTexture(id);
    return material ? material->GetTexture(id, fallback) : std::string(fallback);
}
std::string MeshRenderer::EffectiveTexture(std::string_view name, std::string_view fallback) const {
    return EffectiveTexture(ShaderProperty::Id(name), fallback);
}

Bounds MeshRenderer::LocalBounds() const {
    return mesh ? mesh->GetBounds() : Bounds{};
}

Bounds MeshRenderer::WorldBounds() const {
    // Without a mesh this is a box of no size at the transform's position.
    return LocalBounds().Transformed(GetTransform().LocalToWorld());
}

void MeshRenderer::OnEnable() {
    GetEngine().GetService<RenderWorld>().Add(*this);
}

void MeshRenderer::OnDisable() {
    // The service may be gone by now, and then there is no list left to leave.
    if (auto* world = GetEngine().FindService<RenderWorld>()) world->Remove(*this);
}

}  // namespace platform
