/*
 * Puts the component on the RenderWorld's list when enabled and takes it off when disabled;
 * Renderers searches the subtree anew on each call and caches nothing.
 */
#include "platform/render/StaticBatchRoot.h"

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace platform {

std::vector<MeshRenderer*> StaticBatchRoot::Renderers() const {
    return GetSceneObject().GetComponentsInChildren<MeshRenderer>(true);
}

void StaticBatchRoot::OnEnable() {
    GetEngine().GetService<RenderWorld>().Add(*this);
}

void StaticBatchRoot::OnDisable() {
    if (auto* world = GetEngine().FindService<RenderWorld>()) world->Remove(*this);
}

}  // namespace platform
