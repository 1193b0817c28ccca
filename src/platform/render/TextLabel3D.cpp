/*
 * Lists the label with the RenderWorld when enabled and takes it off when disabled, if the service
 * is found.
 */
#include "platform/render/TextLabel3D.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void TextLabel3D::OnEnable() {
    GetEngine().GetService<RenderWorld>().Add(*this);
}

void TextLabel3D::OnDisable() {
    if (auto* world = GetEngine().FindService<RenderWorld>()) world->Remove(*this);
}

}  // namespace platform
