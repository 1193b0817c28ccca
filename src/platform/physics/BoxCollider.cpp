/*
 * Keeps a local-space box and tells the physics service about it: enabling registers the collider,
 * disabling unregisters it, and an edit in between refreshes its entry. A box that was given no
 * centre or size takes both from the object's mesh on creation.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

BoxCollider::BoxCollider(const glm::vec3& center, const glm::vec3& size)
    : center_(center), size_(size), sized_(true) {}

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    // Setting the centre alone also turns off the mesh fit, so a call before OnCreate keeps the
    // current size.
    sized_ = true;
    Changed();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    sized_ = true;
    Changed();
}

void BoxCollider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    Changed();
}

Bounds BoxCollider::WorldBounds() const {
    return Bounds::FromCenterSize(center_, size_).Transformed(GetTransform().LocalToWorld());
}

void BoxCollider::OnCreate() {
    if (sized_) return;
    auto* renderer = GetSceneObject().GetComponent<MeshRenderer>();
    if (renderer && renderer->mesh) {
        const Bounds& b = renderer->mesh->GetBounds();
        center_ = b.Center();
        size_ = b.Size();
    }
}

void BoxCollider::OnEnable() {
    GetEngine().GetService<Physics>().Register(*this);
}

void BoxCollider::OnDisable() {
    if (auto* physics = GetEngine().FindService<Physics>()) physics->Unregister(*this);
}

void BoxCollider::Changed() {
    // While unregistered there is no entry to refresh; the new values simply stay in the fields.
    if (slot_ == kUnregistered) return;
    if (auto* physics = GetEngine().FindService<Physics>()) physics->Refresh(*this);
}

}  // namespace platform
