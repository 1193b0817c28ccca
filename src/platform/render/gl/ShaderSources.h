// The renderer's GLSL ES 3.00 programs (the language WebGL 2 speaks too), one vertex and one fragment source
// each. Attribute locations are fixed in the sources so vertex arrays can be set up without asking.
#pragma once

#include "platform/render/ShaderProgram.h"

#include <string>

namespace platform {

struct ShaderSources {
    // Where a mesh vertex finds its instance's model rows, base colour and the program's two parameter
    // vectors. Fetched: a slot (2: per vertex, in a merged batch) added to uSlotBase names them in the
    // instance texture (InstanceTexture's layout). Attributes: six vectors (2..7) that advance once per
    // instance, in that order (MeshPass::Instance's layout).
    enum class InstanceInput { Fetched, Attributes };

    // Meshes, one program per registered ShaderProgram and instance input, its pieces wrapped in these
    // stages: per vertex position (0) and colour (1), and the instance's values.
    static std::string MeshVertex(const ShaderProgram& program, InstanceInput input);
    static std::string MeshFragment(const ShaderProgram& program);
    // Depth only, from the light, with the same inputs as the meshes.
    static std::string ShadowVertex(InstanceInput input);
    static const char* const kShadowFragment;
    // Camera-facing particle quads: corner (0); per instance centre and size (1), colour (2).
    static const char* const kParticleVertex;
    static const char* const kParticleFragment;
    // Trails and world text: world position (0), colour (1), atlas uv (2); uTextured picks glyph sampling.
    static const char* const kWorldVertex;
    static const char* const kWorldFragment;
    // Screen-space UI in pixels: position (0), uv (1), colour (2), shape (3), fill (4).
    static const char* const kUiVertex;
    static const char* const kUiFragment;
};

}  // namespace platform
