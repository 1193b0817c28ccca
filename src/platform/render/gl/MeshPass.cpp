#include "platform/render/gl/MeshPass.h"

#include "platform/camera/Camera.h"
#include "platform/core/LayerTable.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Frustum.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShaderProperty.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/ShaderSources.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

namespace platform {

namespace {
int KindOf(const Material& m) {
    if (m.shaderName == "Ground") return 1;
    if (m.shaderName == "Water") return 2;
    if (m.shaderName == "Unlit") return 3;
    return 0;
}
}  // namespace

MeshPass::MeshPass() : instanceBuffer_(GL_ARRAY_BUFFER), visibleBuffer_(GL_ARRAY_BUFFER) {
    program_.Build("mesh", ShaderSources::kMeshVertex, ShaderSources::kMeshFragment);
    shadowProgram_.Build("shadow", ShaderSources::kShadowVertex, ShaderSources::kShadowFragment);

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowReady_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && shadowProgram_.Valid();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

MeshPass::~MeshPass() {
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

void MeshPass::Prepare(Engine& engine, const GlRenderer::Light& light, bool shadows, RenderStats& stats) {
    static const int baseColorId = ShaderProperty::Id("_BaseColor");
    static const int fillId = ShaderProperty::Id("_Fill");
    static const int clampId = ShaderProperty::Id("_Fill_Clamp");

    static const int fillColorId = ShaderProperty::Id("_FillColor");

    groups_.clear();
    instances_.clear();
    bounds_.clear();
    // Renderers sorted into groups first, then laid out group by group in one instance list. A group is
    // what one draw call can show: the same GPU mesh content and the same draw state (shader kind, fill
    // colour, material transparency, layer, shadow casting, mirroring), whichever material and mesh objects
    // carry them.
    using Key = std::tuple<int, float, float, float, float, bool, int, bool, std::uint64_t, bool>;
    struct State {
        int kind;
        glm::vec4 fill;
        bool transparent;
    };
    std::unordered_map<const Material*, State> states;
    std::map<Key, std::vector<const MeshRenderer*>> byKey;
    std::map<Key, const MeshCache::GpuMesh*> gpuOf;
    const auto* world = engine.FindService<RenderWorld>();
    if (world) {
        for (const auto& h : world->MeshRenderers()) {
            const MeshRenderer* r = h.Get();
            if (!r || !r->mesh || !r->material || r->mesh->Vertices().empty()) continue;
            const MeshCache::GpuMesh* gpu = cache_.Get(r->mesh);
            if (!gpu) continue;
            auto st = states.find(r->material.get());
            if (st == states.end()) {
                const Material& m = *r->material;
                const int kind = KindOf(m);
                st = states.emplace(&m, State{kind, m.GetColor(fillColorId, glm::vec4(0.96f, 0.82f, 0.36f, 1.f)),
                                              kind == 2 || m.GetColor(baseColorId).a < 0.999f}).first;
            }
            const State& s = st->second;
            const bool mirrored = glm::determinant(glm::mat3(r->GetTransform().LocalToWorld())) < 0.f;
            const Key key{s.kind, s.fill.r, s.fill.g, s.fill.b, s.fill.a, s.transparent, r->GetSceneObject().Layer(),
                          r->castShadows, gpu->contentKey, mirrored};
            byKey[key].push_back(r);
            gpuOf[key] = gpu;
        }
    }
    for (auto& [key, renderers] : byKey) {
        const MeshRenderer& first = *renderers.front();
        Group g;
        g.material = first.material;
        g.mesh = first.mesh;
        g.gpu = gpuOf[key];
        g.layer = std::get<6>(key);
        g.castShadows = std::get<7>(key);
        g.kind = std::get<0>(key);
        g.fillColor = glm::vec4(std::get<1>(key), std::get<2>(key), std::get<3>(key), std::get<4>(key));
        g.transparent = std::get<5>(key);
        g.mirrored = std::get<9>(key);
        g.first = instances_.size();
        const Bounds local = g.mesh->GetBounds();
        for (const MeshRenderer* r : renderers) {
            Instance inst;
            inst.model = r->GetTransform().LocalToWorld();
            inst.baseColor = r->EffectiveVector(baseColorId, glm::vec4(1.f));
            glm::vec4 range = r->EffectiveVector(clampId, glm::vec4(0.f));
            if (!(range.y > range.x)) {
                // Without a group range a piece sweeps across its own extent.
                const Bounds b = r->WorldBounds();
                range = glm::vec4(b.min.z, b.max.z, 0.f, 0.f);
            }
            inst.sweep = glm::vec4(r->EffectiveFloat(fillId, 0.f), range.x, range.y, r->receiveShadows ? 1.f : 0.f);
            instances_.push_back(inst);
            bounds_.push_back(local.Transformed(inst.model));
            if (inst.baseColor.a < 0.999f) g.transparent = true;
            g.center += glm::vec3(inst.model[3]);
        }
        g.count = instances_.size() - g.first;
        g.center /= static_cast<float>(g.count);
        groups_.push_back(std::move(g));
    }
    instanceBuffer_.Upload(instances_.data(), instances_.size() * sizeof(Instance));
    if (++frame_ % 120 == 0) cache_.Collect();

    if (shadows && shadowReady_) RenderShadowMap(light, stats);
    else lightViewProj_ = glm::mat4(1.f);
    shadowsOn_ = shadows && shadowReady_;
}

void MeshPass::BindInstances(const Group& g, const GlBuffer& buffer, std::size_t first) const {
    glBindVertexArray(g.gpu->vao);
    buffer.Bind();
    const std::size_t base = first * sizeof(Instance);
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, baseColor)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, sweep)));
}

void MeshPass::RenderShadowMap(const GlRenderer::Light& light, RenderStats& stats) {
    // The light's box is fitted around everything drawn, so every caster and receiver falls inside it.
    bool any = false;
    Bounds box;
    for (const Bounds& b : bounds_) {
        if (!any) box = b;
        else box.Encapsulate(b);
        any = true;
    }
    glm::vec3 dir = glm::length(light.direction) > 0.f ? glm::normalize(light.direction) : glm::vec3(0, -1, 0);
    const glm::vec3 center = box.Center();
    const float radius = std::max(glm::length(box.Extents()), 0.5f);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(center - dir * radius * 2.f, center, up);
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
    lightViewProj_ = proj * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    // Only the faces turned to the light: a closed caster's far side is hidden behind them anyway. The light's
    // view is right-handed, so an outward face stays anticlockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    shadowProgram_.Use();
    glUniformMatrix4fv(shadowProgram_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    for (const Group& g : groups_) {
        if (!g.castShadows || g.transparent) continue;
        glFrontFace(g.mirrored ? GL_CW : GL_CCW);
        BindInstances(g, instanceBuffer_, g.first);
        glDrawElementsInstanced(GL_TRIANGLES, g.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(g.count));
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void MeshPass::Draw(const Camera& camera, const GlRenderer::Light& light, float time, RenderStats& stats) {
    if (!program_.Valid() || groups_.empty()) return;
    const glm::mat4 viewProj = camera.ViewProjection();
    const glm::vec3 eye = camera.GetTransform().Position();

    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(program_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    glUniform3fv(program_.Uniform("uCameraPosition"), 1, glm::value_ptr(eye));
    const glm::vec3 dir = glm::length(light.direction) > 0.f ? glm::normalize(light.direction) : glm::vec3(0, -1, 0);
    glUniform3fv(program_.Uniform("uLightDirection"), 1, glm::value_ptr(dir));
    glUniform3fv(program_.Uniform("uLightColor"), 1, glm::value_ptr(light.color));
    glUniform3fv(program_.Uniform("uAmbient"), 1, glm::value_ptr(light.ambient));
    glUniform1f(program_.Uniform("uTime"), time);
    glUniform1f(program_.Uniform("uShadowStrength"), light.shadowStrength);
    glUniform1i(program_.Uniform("uShadows"), shadowsOn_ ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(program_.Uniform("uShadowMap"), 1);

    // The instances this camera sees, group by group, in one buffer of their own.
    struct Seen {
        const Group* group;
        std::size_t first, count;
    };
    const Frustum frustum(viewProj);
    std::vector<Seen> order;
    visible_.clear();
    for (const Group& g : groups_) {
        if (!(camera.cullingMask & LayerTable::Bit(g.layer))) continue;
        const std::size_t first = visible_.size();
        for (std::size_t i = g.first; i < g.first + g.count; ++i) {
            if (frustum.Intersects(bounds_[i])) visible_.push_back(instances_[i]);
        }
        stats.culledInstances += static_cast<int>(g.count - (visible_.size() - first));
        if (visible_.size() > first) order.push_back(Seen{&g, first, visible_.size() - first});
    }
    if (order.empty()) return;
    visibleBuffer_.Upload(visible_.data(), visible_.size() * sizeof(Instance));
    // Opaque first in any order; transparent after, farthest first.
    std::stable_sort(order.begin(), order.end(), [&](const Seen& sa, const Seen& sb) {
        const Group* a = sa.group;
        const Group* b = sb.group;
        if (a->transparent != b->transparent) return !a->transparent;
        if (!a->transparent) return false;
        return glm::length(a->center - eye) > glm::length(b->center - eye);
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Faces turned away from the camera are not drawn: half the triangles of a closed mesh, which a software
    // rasteriser would otherwise set up and keep in memory for the frame. The camera's left-handed projection
    // shows an outward face (anticlockwise in world space) clockwise; a mirroring transform turns it back.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (const Seen& seen : order) {
        const Group* g = seen.group;
        glFrontFace(g->mirrored ? GL_CCW : GL_CW);
        if (g->transparent) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glUniform1i(program_.Uniform("uKind"), g->kind);
        glUniform4fv(program_.Uniform("uFillColor"), 1, glm::value_ptr(g->fillColor));
        BindInstances(*g, visibleBuffer_, seen.first);
        glDrawElementsInstanced(GL_TRIANGLES, g->gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(seen.count));
        ++stats.drawCalls;
        stats.meshInstances += static_cast<int>(seen.count);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

}  // namespace platform
