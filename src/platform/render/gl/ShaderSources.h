// The renderer's GLSL ES 3.00 programs (the language WebGL 2 speaks too), one vertex and one fragment source
// each. Attribute locations are fixed in the sources so vertex arrays can be set up without asking.
#pragma once

#include "platform/render/ShaderProgram.h"

#include <string>

namespace platform {

struct ShaderSources {
    // Meshes, one program per registered ShaderProgram, its pieces wrapped in these stages: per vertex
    // position (0) and colour (1), and a slot (2: per instance when instanced, per vertex in a merged batch)
    // added to uSlotBase; the slot's model rows, base colour and the program's two parameter vectors come
    // from the instance texture (InstanceTexture's layout).
    static std::string MeshVertex(const ShaderProgram& program);
    static std::string MeshFragment(const ShaderProgram& program);
    // Depth only, from the light, with the same inputs as the meshes.
    static const char* const kShadowVertex;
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
