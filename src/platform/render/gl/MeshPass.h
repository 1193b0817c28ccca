// The mesh part of a frame: gathers the enabled mesh renderers into instance groups by mesh content and
// draw state (one draw call per group and camera), renders the light's shadow map from them and draws them for
// each camera, opaque groups first and transparent ones after, back to front, without the faces turned away
// from it. Each camera draws only the instances whose world box meets its view; the shadow map takes every
// caster, seen or not, from both sides.
#pragma once

#include "platform/render/gl/GlBuffer.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/Bounds.h"
#include "platform/render/gl/MeshCache.h"

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

namespace platform {

class Camera;
class Material;
class Mesh;

class MeshPass {
public:
    MeshPass();
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Gathers this frame's instances, uploads them and renders the shadow map (leaves the framebuffer and
    // viewport for the caller to set again).
    void Prepare(Engine& engine, const GlRenderer::Light& light, bool shadows, RenderStats& stats);
    // Draws the gathered groups the camera's culling mask lets through into the current viewport.
    void Draw(const Camera& camera, const GlRenderer::Light& light, float time, RenderStats& stats);

    std::size_t GroupCount() const { return groups_.size(); }

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 baseColor;
        glm::vec4 sweep;  // fill, z min, z max, receives shadows
    };
    struct Group {
        std::shared_ptr<Material> material;
        std::shared_ptr<Mesh> mesh;
        const MeshCache::GpuMesh* gpu = nullptr;
        int layer = 0;
        int kind = 0;
        glm::vec4 fillColor{1.f};
        bool castShadows = true;
        bool transparent = false;
        bool mirrored = false;  // the world transform turns the mesh inside out
        std::size_t first = 0;  // into the frame's instance list
        std::size_t count = 0;
        glm::vec3 center{0.f};
    };

    // Points the group's vertex array at `count` instances from `first` of the bound instance buffer.
    void BindInstances(const Group& g, const GlBuffer& buffer, std::size_t first) const;
    void RenderShadowMap(const GlRenderer::Light& light, RenderStats& stats);

    GlProgram program_;
    GlProgram shadowProgram_;
    MeshCache cache_;
    GlBuffer instanceBuffer_;
    GlBuffer visibleBuffer_;  // this camera's instances that survived culling
    std::vector<Group> groups_;
    std::vector<Instance> instances_;
    std::vector<Bounds> bounds_;  // world box of each instance
    std::vector<Instance> visible_;
    unsigned shadowTexture_ = 0;
    unsigned shadowFramebuffer_ = 0;
    // A scene seen from above needs no finer map, and a software rasteriser keeps it in memory.
    int shadowSize_ = 1024;
    bool shadowReady_ = false;
    bool shadowsOn_ = false;
    glm::mat4 lightViewProj_{1.f};
    int frame_ = 0;
};

}  // namespace platform
