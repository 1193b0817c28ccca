/*
 * Keeps a queue of timed positions that is trimmed and extended in each late update and emptied
 * when the component is enabled.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

#include <glm/geometric.hpp>

namespace platform {

void TrailRenderer::OnEnable() {
    // A pooled object comes back elsewhere: it starts a new trail.
    points_.clear();
    GetEngine().GetService<RenderWorld>().Add(*this);
}

void TrailRenderer::OnDisable() {
    if (auto* world = GetEngine().FindService<RenderWorld>()) world->Remove(*this);
}

void TrailRenderer::OnLateUpdate() {
    // Expiry runs before the emitting check, so a stopped trail still shrinks away; with time at
    // 0.5, a point recorded at 10.0 goes at 10.5.
    const double now = GetEngine().GetTime().GameTime();
    while (!points_.empty() && now - points_.front().time >= static_cast<double>(time)) points_.pop_front();
    if (!emitting) return;
    glm::vec3 p = GetTransform().Position();
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) {
        points_.push_back(Point{p, now});
    }
}

}  // namespace platform
