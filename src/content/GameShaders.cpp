#include "content/GameShaders.h"

namespace Agrimo {

namespace {

using Parameter = platform::ShaderProgram::Parameter;

// parameter0: fill, the range's z from and z to; parameter1: the fill colour. The place along the range
// is linear in the position, so the vertices work it out and the fragments get it interpolated.
const char* const kGroundVary = R"(
void Vary(vec3 world, vec4 vertexColor, vec4 parameter0, vec4 parameter1) {
    float span = max(parameter0.z - parameter0.y, 1e-4);
    vWorld.w = (world.z - parameter0.y) / span;
    vVarying = vec4(vertexColor.rgb * parameter1.rgb, parameter0.x);
}
)";

// Filled below the line, one pixel of soft edge across it.
const char* const kGroundSurface = R"(
vec4 Surface(vec4 color, vec3 world) {
    float t = vWorld.w;
    float edge = max(fwidth(t), 1e-4);
    float filled = 1.0 - smoothstep(vVarying.w - edge, vVarying.w + edge, t);
    color.rgb = mix(color.rgb, vVarying.rgb, filled);
    return color;
}
)";

// Two crossing slow waves brighten and darken the colour; the sun's reflection off a flat surface adds a sheen.
const char* const kWaterSurface = R"(
vec4 Surface(vec4 color, vec3 world) {
    float ripple = sin(world.x * 2.1 + uTime * 1.3) * sin(world.z * 1.7 - uTime * 1.1);
    color.rgb *= 1.0 + 0.08 * ripple;
    vec3 view = normalize(uCameraPosition - world);
    float sheen = pow(max(dot(reflect(uLightDirection, vec3(0.0, 1.0, 0.0)), view), 0.0), 24.0);
    color.rgb += uLightColor * sheen * 0.35;
    return color;
}
)";

Parameter Param(const char* property, Parameter::Kind kind, int vector, int component, glm::vec4 fallback,
                bool perRenderer) {
    Parameter p;
    p.property = property;
    p.kind = kind;
    p.vector = vector;
    p.component = component;
    p.fallback = fallback;
    p.perRenderer = perRenderer;
    return p;
}

}  // namespace

platform::ShaderProgram GameShaders::GroundProgram() {
    platform::ShaderProgram p;
    p.name = Ground;
    p.vertex = kGroundVary;
    p.fragment = kGroundSurface;
    p.parameters = {
        Param(FillProperty, Parameter::Kind::Float, 0, 0, glm::vec4(0.f), true),
        Param(FillRangeProperty, Parameter::Kind::WorldSpanZ, 0, 1, glm::vec4(0.f), true),
        Param(FillColorProperty, Parameter::Kind::Vector, 1, 0, glm::vec4(0.96f, 0.82f, 0.36f, 1.f), false),
    };
    return p;
}

platform::ShaderProgram GameShaders::WaterProgram() {
    platform::ShaderProgram p;
    p.name = Water;
    p.transparent = true;
    p.fragment = kWaterSurface;
    return p;
}

void GameShaders::Register(platform::ShaderLibrary& library) {
    library.Register(GroundProgram());
    library.Register(WaterProgram());
}

}  // namespace Agrimo
