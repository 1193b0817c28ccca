// A box-shaped collider: a centre and size in its object's local space. It takes part in ray queries and
// trigger overlaps while it is enabled on an active object, on its object's layer. Its world bounds are the
// axis-aligned box around the transformed box.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"

#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

namespace platform {

class Physics;

class BoxCollider final : public Component {
public:
    // Without a size, the box fits the local bounds of the mesh of a MeshRenderer on the same object when it
    // is created (a unit cube when there is none).
    BoxCollider() = default;
    BoxCollider(const glm::vec3& center, const glm::vec3& size);

    const glm::vec3& Center() const { return center_; }
    const glm::vec3& Size() const { return size_; }
    void SetCenter(const glm::vec3& center);
    void SetSize(const glm::vec3& size);

    // A trigger reports overlaps (TriggerListener) and is skipped by ray queries.
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    // World bounds from the current transform (not the service's cached copy).
    Bounds WorldBounds() const;
    Handle<BoxCollider> GetHandle() { return Handle<BoxCollider>(this); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    static constexpr std::uint32_t kUnregistered = std::numeric_limits<std::uint32_t>::max();

    void Changed();

    glm::vec3 center_{0.f};
    glm::vec3 size_{1.f};
    bool sized_ = false;  // size given by the creator; do not fit to a mesh
    bool trigger_ = false;
    std::uint32_t slot_ = kUnregistered;  // index in the physics service while registered
};

}  // namespace platform
