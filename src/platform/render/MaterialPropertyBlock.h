// One renderer's overrides of its material's shader values ("_BaseColor", ...), so that objects
// sharing a material can still look different. A value type: read a renderer's block, change it, write it
// back (MeshRenderer::GetPropertyBlock / SetPropertyBlock).
#pragma once

#include "platform/render/ShaderValues.h"

namespace platform {

class MaterialPropertyBlock final : public ShaderValues {};

}  // namespace platform
