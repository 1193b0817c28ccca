// The mesh part of a frame: sorts the enabled mesh renderers into buckets by draw state (their material's
// program from the ShaderLibrary, transparency, layer, shadow casting), renders the light's shadow map from
// them and draws them for each camera, opaque buckets first (highest-reaching first, an instanced draw's copies
// nearest first, for early depth rejection) and transparent ones after, back to front,
// without the faces turned away from it. A bucket whose members have stayed the same for a few frames is
// drawn as one merged batch (MeshBatch), whatever meshes they have; renderers that joined it since are drawn
// instanced, one draw per mesh content, until it settles again, and so are meshes with many copies in the
// bucket. Per-instance values (the program's parameters among them) reach the shaders through one
// InstanceTexture. Cameras skip what lies outside their view; the shadow map covers only what casts a shadow
// into some camera's view.
#pragma once

#include "platform/render/Bounds.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/gl/GlBuffer.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/InstanceTexture.h"
#include "platform/render/gl/MeshBatch.h"
#include "platform/render/gl/MeshCache.h"

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>

namespace platform {

class Camera;
class Frustum;
class Material;
class MeshRenderer;
class ShaderLibrary;

class MeshPass {
public:
    // Frames a bucket's membership must stay unchanged before it is merged again.
    static constexpr int kSettleFrames = 12;
    // A mesh drawn this many times over in a bucket stays instanced: one draw shows all its copies without a
    // copy of their vertices each (it goes back to the batch below three quarters of that).
    static constexpr int kInstancedFrom = 64;

    MeshPass();
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Gathers this frame's instances, uploads them and renders the shadow map of that many texels a side
    // (0: no shadows) for the cameras' views; leaves the framebuffer and viewport for the caller to set again.
    void Prepare(Engine& engine, const std::vector<Camera*>& cameras, const GlRenderer::Light& light,
                 int shadowMapSize, RenderStats& stats);
    // Hands the library's programs to the driver to build, for a frame that draws no meshes (the screen is
    // hidden): they are then ready, or nearly, when meshes are next drawn.
    void StartPrograms(Engine& engine);
    // Draws what the camera's culling mask lets through into the current viewport.
    void Draw(const Camera& camera, const GlRenderer::Light& light, float time, RenderStats& stats);

    // Merged batches holding at least one member, and the vertices copied into them.
    std::size_t BatchCount() const;
    std::size_t BatchedVertices() const;

    struct Instance {
        glm::vec4 rows[3];  // the model matrix's first three rows
        glm::vec4 baseColor;
        glm::vec4 parameters[ShaderProgram::kParameterVectors];  // the program's
    };
    static_assert(sizeof(Instance) == sizeof(float) * 4 * InstanceTexture::kTexelsPerSlot);

private:
    // What renderers must share to be drawn in one call.
    struct DrawKey {
        int queue = 0;    // the program's
        int program = 0;  // its index in the ShaderLibrary
        bool transparent = false;
        int layer = 0;
        bool castShadows = false;
        auto operator<=>(const DrawKey&) const = default;
    };
    // What the renderers of one material share this frame.
    struct MaterialState {
        int program = 0;
        bool transparent = false;
        glm::vec4 parameters[ShaderProgram::kParameterVectors]{};  // those read from the material only
    };
    struct CompiledProgram {
        GlProgram gl;
        std::uint32_t revision = 0;
        bool built = false;
        int drawStamp = 0;  // the Draw that last set its uniforms
    };
    // This Draw's values of the uniforms every mesh program shares.
    struct DrawUniforms {
        glm::mat4 viewProj;
        glm::vec3 eye;
        glm::vec3 lightDirection;
        const GlRenderer::Light* light;
        float time;
    };
    struct Loose {
        MeshRenderer* renderer;
        const MeshCache::GpuMesh* gpu;
        bool mirrored;
        bool batchable;  // the mesh may join a batch
        Instance instance;
        Bounds bounds;
    };
    struct ContentUse {
        int count = 0;      // this frame's renderers of the mesh content
        int lastCount = 0;  // the last frame's
        bool heavy = false; // drawn instanced, never merged
    };
    struct Bucket {
        DrawKey key;
        MeshBatch batch;
        std::vector<Instance> memberData;  // one per batch member; zero (nothing drawn) for an absent one
        std::vector<char> memberSeen;
        std::vector<Bounds> memberBounds;      // this frame's world boxes
        std::vector<MeshRenderer*> memberKeys;  // what members_ holds them under
        std::vector<Loose> loose;
        Bounds seenBounds;
        int seenCount = 0;
        std::uint64_t pendingSignature = 0;
        int steadyFrames = 0;
        std::unordered_map<std::uint64_t, ContentUse> uses;  // by mesh content
    };
    struct MemberRef {
        Bucket* bucket;
        std::uint32_t index;
    };
    // One draw call's worth: a batch, or the instances of one mesh content among a bucket's newcomers.
    struct Item {
        const Bucket* bucket = nullptr;
        const MeshCache::GpuMesh* gpu = nullptr;  // instanced items
        bool mirrored = false;
        std::size_t slotBase = 0;  // batches: the first member's slot
        std::size_t first = 0;     // instanced items: into slots_ and slotBounds_
        std::size_t count = 0;
        Bounds bounds;
        glm::vec3 center{0.f};
        bool castsIntoView = false;  // some of it casts a shadow into a camera's view
        bool Batched() const { return gpu == nullptr; }
    };

    void ResizeShadowMap(int size);
    bool ShadowMapComplete();
    // Builds the programs of the library not built yet, or registered again since.
    void BuildPrograms();
    // Binds the program of that index, its shared uniforms set for this Draw; false when it did not build.
    bool UseProgram(int index, const DrawUniforms& uniforms);
    MaterialState StateOf(const Material& material) const;
    // The renderer's own parameter values into the instance, over the ones of its material.
    void WriteParameters(const MeshRenderer& renderer, const MaterialState& state, const Bounds& bounds,
                         Instance& instance) const;
    void Gather(Engine& engine);
    void Settle(Bucket& bucket);
    void LayOut();
    void FitLight(const std::vector<Camera*>& cameras);
    void RenderShadowMap(RenderStats& stats);
    // Some instances of an item: a batch whole, or `count` slots from `first` of the pass's slot buffer.
    struct Span {
        const Item* item;
        std::size_t first, count;
    };
    // One draw call for the span with the bound program; `front` is the winding an outward face shows in
    // this view (mirrored instances show the other).
    void Submit(const Span& span, int slotBaseUniform, unsigned front) const;
    // The slots of an instanced item that the frustum lets through, appended to visibleSlots_ (opaque ones
    // nearest the eye first); their count.
    std::size_t CullSlots(const Item& item, const Frustum& frustum, const glm::vec3& eye);

    const ShaderLibrary* library_ = nullptr;  // the engine's, from the last Prepare
    std::vector<CompiledProgram> programs_;    // by library index
    int drawStamp_ = 0;
    GlProgram shadowProgram_;
    MeshCache cache_;
    InstanceTexture instanceTexture_;
    GlBuffer slotBuffer_;  // this pass's slots of the instanced items
    std::map<DrawKey, Bucket> buckets_;
    std::unordered_map<const MeshRenderer*, MemberRef> members_;
    std::unordered_map<std::uint64_t, bool> accepts_;  // by mesh content: MeshBatch::Accepts
    std::vector<Item> items_;
    std::vector<Instance> instances_;  // the frame's slots: batches' members first, then the newcomers
    std::vector<float> slots_;
    std::vector<Bounds> slotBounds_;
    std::vector<char> slotCasts_;  // by slot of slots_: its shadow reaches some camera's view
    std::vector<float> visibleSlots_;
    std::vector<std::pair<float, float>> nearest_;  // CullSlots' squared distances and slots
    unsigned shadowTexture_ = 0;
    unsigned shadowFramebuffer_ = 0;
    int shadowSize_ = 512;
    bool shadowReady_ = false;
    bool shadowChecked_ = false;
    bool shadowsOn_ = false;
    glm::mat4 lightViewProj_{1.f};
    glm::vec3 lightDirection_{0.f, -1.f, 0.f};
    int frame_ = 0;
};

}  // namespace platform
