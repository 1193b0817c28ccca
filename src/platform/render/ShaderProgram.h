// What a mesh shader program is made of, as a material names it: GLSL ES 3.00 pieces that the renderer wraps
// in its own vertex and fragment stages, whether the result is lit and blended, and which shader properties
// it reads per instance. Registered by name with the ShaderLibrary; it describes, it draws nothing.
#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace platform {

struct ShaderProgram {
    // Each instance carries this many parameter vectors for its program.
    static constexpr int kParameterVectors = 2;

    // One per-instance input: a shader property packed into one of the instance's parameter vectors, from
    // `component` on.
    struct Parameter {
        enum class Kind {
            Float,   // one component
            Vector,  // the vector's first components, as many as fit from `component` to the vector's end
            // Two components: a span of world z from a vector's x and y. An empty span (y not above x) is the
            // renderer's own world extent along z, so a lone object spans itself.
            WorldSpanZ,
        };
        std::string property;
        Kind kind = Kind::Float;
        int vector = 0;
        int component = 0;
        glm::vec4 fallback{0.f};
        // Read from each renderer (its shared values, block, material); false: from the material only.
        bool perRenderer = true;

        int Components() const {
            return kind == Kind::Float ? 1 : kind == Kind::WorldSpanZ ? 2 : 4 - component;
        }
    };

    std::string name;
    // Lit programs go through the renderer's light and shadow after their surface; unlit ones show it.
    bool lit = true;
    // Always blended and drawn back to front, whatever the base colour's alpha.
    bool transparent = false;
    // Opaque draws go by queue first: a higher queue draws later, so it wins over a lower one at equal depth.
    int queue = 0;
    // Vertex piece: defines `void Vary(vec3 world, vec4 vertexColor, vec4 parameter0, vec4 parameter1)`,
    // which may write `vWorld.w` and `vVarying` (both zero before it) for the fragment piece. Empty: nothing.
    std::string vertex;
    // Fragment piece: defines `vec4 Surface(vec4 color, vec3 world)`, the colour before lighting from the
    // interpolated vertex colour times base colour. It may read `vWorld`, `vVarying` and the uniforms
    // `uTime`, `uCameraPosition`, `uLightDirection`, `uLightColor`. Empty: the colour as it comes.
    std::string fragment;
    std::vector<Parameter> parameters;
};

}  // namespace platform
