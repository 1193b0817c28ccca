// The renderer's GLSL ES 3.00 programs (the language WebGL 2 speaks too), one vertex and one fragment source
// each. Attribute locations are fixed in the sources so vertex arrays can be set up without asking.
#pragma once

namespace platform {

struct ShaderSources {
    // Instanced meshes: per vertex position (0) and colour (1); per instance the model matrix (2..5), the
    // base colour (6) and the ground sweep (7: fill, z min, z max, unused). uKind picks the look:
    // 0 lit, 1 ground sweep, 2 water, 3 unlit.
    static const char* const kMeshVertex;
    static const char* const kMeshFragment;
    // Depth only, from the light, with the same attribute layout as the meshes.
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
