// Draws a mesh with a material at its object's transform, on its object's layer. Holds the data a GPU
// renderer needs: the shared mesh and material, this renderer's property block of overrides and the shadow
// flags. Registered with the RenderWorld while enabled on an active object.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, MaterialRef material)
        : mesh(std::move(mesh)), material(std::move(material)) {}

    std::shared_ptr<Mesh> mesh;
    MaterialRef material;
    bool castShadows = true;
    bool receiveShadows = true;

    // The block is copied in and out: read it, change it, write it back. Writing an empty block removes the
    // overrides.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    bool HasPropertyBlock() const { return !block_.IsEmpty(); }
    // Set one value of the block in place, for values written often without copying the block.
    void SetPropertyBlockFloat(int id, float value) { block_.SetFloat(id, value); }
    void SetPropertyBlockVector(int id, const glm::vec4& value) { block_.SetVector(id, value); }
    // Values shared by many renderers (one write changes them all); where it has a value it wins over this
    // renderer's own block. Null stops sharing.
    void ShareValues(std::shared_ptr<const MaterialPropertyBlock> shared) { shared_ = std::move(shared); }
    const std::shared_ptr<const MaterialPropertyBlock>& SharedValues() const { return shared_; }

    // Values as they will be drawn: the shared values, else the block's override, else the material's value,
    // else fallback.
    float EffectiveFloat(int id, float fallback = 0.f) const;
    float EffectiveFloat(std::string_view name, float fallback = 0.f) const;
    glm::vec4 EffectiveVector(int id, const glm::vec4& fallback = glm::vec4(0.f)) const;
    glm::vec4 EffectiveVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.f)) const;
    std::string EffectiveTexture(int id, std::string_view fallback = {}) const;
    std::string EffectiveTexture(std::string_view name, std::string_view fallback = {}) const;

    // The mesh's bounds (a zero box without a mesh), and the axis-aligned box around them in world space
    // from the current transform.
    Bounds LocalBounds() const;
    Bounds WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    MaterialPropertyBlock block_;
    std::shared_ptr<const MaterialPropertyBlock> shared_;
    std::uint32_t renderSlot_ = std::numeric_limits<std::uint32_t>::max();
};

}  // namespace platform
