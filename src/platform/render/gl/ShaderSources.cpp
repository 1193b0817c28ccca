/*
 * Holds the GLSL text of the renderer's programs and assembles the mesh stages on request. A mesh
 * stage is a fixed head, the ShaderProgram's own piece or a default, and a fixed main, joined in
 * that order because GLSL needs a name declared before its use. The vertex stage hands vWorld,
 * vColor and vVarying to the fragment stage, so their declarations in both heads must match. Every
 * stage starts its literal directly with #version, since nothing, not even a newline, may come
 * before it.
 */
#include "platform/render/gl/ShaderSources.h"

#include <string>

namespace platform {

namespace {

// Slot 130 sits in row 130 / 64 = 2 from texel (130 % 64) * 6 = 12, so its base colour, texel 3,
// is at (15, 2). The same arithmetic stands in kShadowVertex and has to agree with
// InstanceTexture's layout and the field order of MeshPass::Instance.
const char* const kMeshVertexHead = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aSlot;
uniform mat4 uViewProj;
uniform highp sampler2D uInstances;
uniform int uSlotBase;
// A software rasteriser stores every output per triangle, so there are few: the world position (w is the
// program's, linear in the position where it is computed from it, so interpolating it equals working it out
// per fragment), the colour, and one vector of the program's own.
out vec4 vWorld;
out vec4 vColor;
out vec4 vVarying;
// Six texels a slot, 64 slots a row: model rows 0..2, base colour, the program's two parameter vectors.
vec4 Fetch(int slot, int texel) { return texelFetch(uInstances, ivec2((slot % 64) * 6 + texel, slot / 64), 0); }
)";

// The slot arrives as a float, and adding 0.5 before the truncation keeps 6.9999 from becoming
// slot 6. The outputs get their defaults before Vary runs, so a program's piece may overwrite any
// of them and those it leaves alone are still defined. Vary receives the world position by value,
// so it cannot move the vertex.
const char* const kMeshVertexMain = R"(
void main() {
    int slot = uSlotBase + int(aSlot + 0.5);
    vec4 p = vec4(aPosition, 1.0);
    // An empty slot has zero rows: every vertex lands on one point and nothing is drawn.
    vec4 world = vec4(dot(Fetch(slot, 0), p), dot(Fetch(slot, 1), p), dot(Fetch(slot, 2), p), 1.0);
    vWorld = vec4(world.xyz, 0.0);
    vColor = aColor * Fetch(slot, 3);
    vVarying = vec4(0.0);
    Vary(world.xyz, aColor, Fetch(slot, 4), Fetch(slot, 5));
    gl_Position = uViewProj * world;
}
)";

// The main calls Vary unconditionally, so a program without a vertex piece needs this empty body
// to compile; vWorld.w and vVarying then stay zero.
const char* const kNoVary = R"(
void Vary(vec3 world, vec4 vertexColor, vec4 parameter0, vec4 parameter1) {}
)";

// Shadow returns 1 for fully lit down to 1 - uShadowStrength: with strength 0.6 and two of the
// four taps lit, 1 - 0.6 * (1 - 0.5) = 0.7. Points beyond the map's sides or far end count as lit.
// The 0.0015 taken off the depth keeps a surface from shadowing itself. The sampler2DShadow
// precision line is required, as GLSL ES gives that type no default.
const char* const kMeshFragmentHead = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec4 vWorld;
in vec4 vColor;
in vec4 vVarying;
uniform mat4 uLightViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uTime;
uniform float uShadowStrength;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
out vec4 outColor;

float Shadow(vec3 world) {
    if (uShadows == 0) return 1.0;
    vec4 lightClip = uLightViewProj * vec4(world, 1.0);
    vec3 p = lightClip.xyz / lightClip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Four filtered taps (each already a 2 x 2 comparison) soften the edge over about three texels; a software
    // rasteriser pays for every tap on every pixel of the farm. The map has one level, so the taps name it
    // rather than have a level worked out from derivatives.
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 offset = vec2(i % 2 == 0 ? -0.75 : 0.75, i < 2 ? -0.75 : 0.75) * texel;
        lit += textureLod(uShadowMap, vec3(p.xy + offset, p.z - 0.0015), 0.0);
    }
    return 1.0 - uShadowStrength * (1.0 - lit * 0.25);
}
)";

const char* const kPlainSurface = R"(
vec4 Surface(vec4 color, vec3 world) { return color; }
)";

// Diffuse is 1 facing the light, 0.25 edge-on, and reaches 0 once the dot product falls to -1/3;
// from there the four shadow taps are skipped. Light scales the colour only, and alpha passes
// through as Surface returned it.
const char* const kLitMain = R"(
void main() {
    vec3 world = vWorld.xyz;
    // Face normals from screen-space derivatives give the flat low-poly look whatever normals a mesh has,
    // turned towards the viewer so either winding lights the same.
    vec3 n = normalize(cross(dFdx(world), dFdy(world)));
    if (dot(n, uCameraPosition - world) < 0.0) n = -n;
    vec4 color = Surface(vColor, world);
    // Wrapped diffuse keeps the sides facing away from the sun readable instead of black.
    float diffuse = clamp(dot(n, -uLightDirection) * 0.75 + 0.25, 0.0, 1.0);
    // A side the sun does not reach at all has no shadow to look up.
    vec3 light = uAmbient + (diffuse > 0.0 ? uLightColor * diffuse * Shadow(world) : vec3(0.0));
    outColor = vec4(color.rgb * light, color.a);
}
)";

// The head's light and shadow uniforms go unused here, so the driver may drop them and report
// location -1 for them.
const char* const kUnlitMain = R"(
void main() {
    outColor = Surface(vColor, vWorld.xyz);
}
)";

}  // namespace

// A vertex piece replaces kNoVary entirely, so it must define Vary with that same signature; it
// can call Fetch and write the head's outputs.
std::string ShaderSources::MeshVertex(const ShaderProgram& program) {
    return std::string(kMeshVertexHead) + (program.vertex.empty() ? kNoVary : program.vertex) + kMeshVertexMain;
}

// A fragment piece must define Surface(vec4, vec3) as kPlainSurface does. It comes after the head,
// so it may read uTime and the varyings or call Shadow.
std::string ShaderSources::MeshFragment(const ShaderProgram& program) {
    // The parentheses matter: + binds tighter than ?:, so without them the joined text would
    // become part of the condition.
    return std::string(kMeshFragmentHead) + (program.fragment.empty() ? kPlainSurface : program.fragment) +
           (program.lit ? kLitMain : kUnlitMain);
}

// Position is worked out just as in kMeshVertexMain and must change along with it, or shadows part
// from their casters. Location 2 keeps its number although the colour at 1 is not read, so the
// meshes' attribute layout fits both programs.
const char* const ShaderSources::kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in float aSlot;
uniform mat4 uLightViewProj;
uniform highp sampler2D uInstances;
uniform int uSlotBase;
vec4 Fetch(int slot, int texel) { return texelFetch(uInstances, ivec2((slot % 64) * 6 + texel, slot / 64), 0); }
void main() {
    int slot = uSlotBase + int(aSlot + 0.5);
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uLightViewProj * vec4(dot(Fetch(slot, 0), p), dot(Fetch(slot, 1), p), dot(Fetch(slot, 2), p), 1.0);
}
)";

// Depth is written without any output from the shader, but GLSL ES still demands a fragment stage.
const char* const ShaderSources::kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The corner is scaled along the camera's right and up axes, so the quad faces the view without a
// rotation of its own. With corners at 0.5 either way, iCenterSize.w is the full side length.
const char* const ShaderSources::kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = iCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iCenterSize.w;
    vCorner = aCorner;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Opacity is full up to 0.3 from the centre, half at 0.4 and gone at 0.5, which rounds the quad
// into a soft disc. Colour leaves unmultiplied by alpha, unlike the UI's.
const char* const ShaderSources::kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 outColor;
void main() {
    float a = 1.0 - smoothstep(0.3, 0.5, length(vCorner));
    if (a <= 0.0) discard;
    outColor = vec4(vColor.rgb, vColor.a * a);
}
)";

const char* const ShaderSources::kWorldVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The glyph edge lies at 0.5 and is blurred by w each way: a fwidth of 0.08 gives w = 0.06, a ramp
// from 0.44 to 0.56. The 0.02 floor keeps smoothstep's two edges apart when a glyph is magnified
// and d hardly changes between pixels.
const char* const ShaderSources::kWorldFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform int uTextured;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
    float a = 1.0;
    if (uTextured == 1) {
        float d = texture(uAtlas, vUv).r;
        float w = max(fwidth(d) * 0.75, 0.02);
        a = smoothstep(0.5 - w, 0.5 + w, d);
    }
    if (vColor.a * a <= 0.003) discard;
    outColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// On an 800 x 600 screen, pixel (400, 150) maps to (0, -0.5); y is not flipped, so 0 is the bottom
// of clip space. The shape is interpolated, so a quad's vertices must share one aShape for the
// fragment stage to pick the right kind.
const char* const ShaderSources::kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Every kind writes premultiplied colour (blended with ONE, ONE_MINUS_SRC_ALPHA).
// Flat shapes (vShape.w == 0): a rounded rectangle of half size vShape.xy and corner radius vShape.z around the
// uv origin. Glyphs (vShape.w == 1): distance-field sampling of uAtlas at uv, vShape.x lowers the edge for bold
// runs. Sprites (vShape.w == 2): the sprite atlas's premultiplied texel at uv, tinted by the colour.
// Any kind can be cut to a pie sector: vFill.x degrees from the top around the image's centre (vFill.zw is the
// offset from it), clockwise unless vFill.y is 1.
const char* const ShaderSources::kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vFill;
uniform sampler2D uAtlas;
uniform sampler2D uSprites;
out vec4 outColor;
void main() {
    float cut = 1.0;
    if (vFill.x < 360.0) {
        float angle = degrees(atan(vFill.z, vFill.w));
        if (angle < 0.0) angle += 360.0;
        if (vFill.y > 0.5) angle = 360.0 - angle;
        if (angle > vFill.x) cut = 0.0;
    }
    if (vShape.w > 1.5) {
        vec4 texel = texture(uSprites, vUv);
        outColor = texel * vec4(vColor.rgb * vColor.a, vColor.a) * cut;
        if (outColor.a <= 0.003) discard;
        return;
    }
    float a;
    if (vShape.w < 0.5) {
        vec2 half_ = vShape.xy;
        float r = min(vShape.z, min(half_.x, half_.y));
        vec2 q = abs(vUv) - (half_ - vec2(r));
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        a = clamp(0.5 - dist, 0.0, 1.0);
    } else {
        float d = texture(uAtlas, vUv).r;
        float w = max(fwidth(d) * 0.75, 0.02);
        float edge = 0.5 - vShape.x;
        a = smoothstep(edge - w, edge + w, d);
    }
    a *= vColor.a * cut;
    if (a <= 0.003) discard;
    outColor = vec4(vColor.rgb * a, a);
}
)";

}  // namespace platform
