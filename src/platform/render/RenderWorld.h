// The registry a renderer walks each frame instead of searching the scene: every drawable component is listed
// here while it is enabled on an active object, and leaves the list when it is disabled, deactivated or
// destroyed. The lists hold live components only; their order is not meaningful (the renderer sorts).
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform {

class MeshRenderer;
class ParticleEffect;
class TrailRenderer;
class TextLabel3D;
class StaticBatchRoot;

class RenderWorld : public Service {
public:
    explicit RenderWorld(Engine& /*engine*/) {}

    const std::vector<Handle<MeshRenderer>>& MeshRenderers() const { return meshRenderers_; }
    const std::vector<Handle<ParticleEffect>>& ParticleEffects() const { return particleEffects_; }
    const std::vector<Handle<TrailRenderer>>& TrailRenderers() const { return trailRenderers_; }
    const std::vector<Handle<TextLabel3D>>& TextLabels() const { return textLabels_; }
    const std::vector<Handle<StaticBatchRoot>>& StaticBatchRoots() const { return staticBatchRoots_; }

private:
    // The components add and remove themselves from their OnEnable and OnDisable.
    friend class MeshRenderer;
    friend class ParticleEffect;
    friend class TrailRenderer;
    friend class TextLabel3D;
    friend class StaticBatchRoot;
    void Add(MeshRenderer& c);
    void Remove(MeshRenderer& c);
    void Add(ParticleEffect& c);
    void Remove(ParticleEffect& c);
    void Add(TrailRenderer& c);
    void Remove(TrailRenderer& c);
    void Add(TextLabel3D& c);
    void Remove(TextLabel3D& c);
    void Add(StaticBatchRoot& c);
    void Remove(StaticBatchRoot& c);

    std::vector<Handle<MeshRenderer>> meshRenderers_;
    std::vector<Handle<ParticleEffect>> particleEffects_;
    std::vector<Handle<TrailRenderer>> trailRenderers_;
    std::vector<Handle<TextLabel3D>> textLabels_;
    std::vector<Handle<StaticBatchRoot>> staticBatchRoots_;
};

}  // namespace platform
