// Asks the renderer to combine the meshes below this object into static batches: the mesh renderers of its
// subtree are drawn as fixed geometry and are not expected to move, or change mesh or material, afterwards.
// Registered with the RenderWorld while enabled on an active object; the renderer reads the request from
// there.
#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace platform {

class MeshRenderer;

class StaticBatchRoot final : public Component {
public:
    // The mesh renderers of the subtree, this object's included, inactive ones too (they join the batch
    // when they are shown). Valid until the scene changes.
    std::vector<MeshRenderer*> Renderers() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    std::uint32_t renderSlot_ = std::numeric_limits<std::uint32_t>::max();
};

}  // namespace platform
