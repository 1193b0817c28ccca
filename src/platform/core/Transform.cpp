/*
 * Setters store local values and mark the subtree out of date; nothing is computed until a world
 * value is read. That read runs UpdateWorld, which pulls the parent's world values first, so a
 * chain is refreshed from the top down. World-space setters convert their argument into the
 * parent's space and go through the local setters, which keeps the marking in one place.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Transform* Transform::Parent() const {
    SceneObject* p = owner_.Parent();
    return p ? &p->GetTransform() : nullptr;
}

void Transform::MarkDirty() {
    // Stopping here relies on everything below a dirty node being dirty already, so several
    // changes between two reads don't walk the whole subtree again.
    if (worldDirty_) return;
    worldDirty_ = true;
    if (listener_) listener_->OnTransformChanged(*this);
    owner_.ForEachChild([](SceneObject& c) { c.GetTransform().MarkDirty(); });
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    // Translation * rotation * scale, written out: the same values without two full matrix products.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    // The columns are the rotated axes, each stretched by its own scale, then the position.
    // Unrotated, with scale (2,1,1) and position (5,0,0), the point (1,0,0) lands on (7,0,0).
    const glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0.f), glm::vec4(r[1] * localScale_.y, 0.f),
                          glm::vec4(r[2] * localScale_.z, 0.f), glm::vec4(localPosition_, 1.f));
    if (const Transform* p = Parent()) {
        // Reading through the parent's accessors cleans the parent first, so a clean node never
        // sits below a dirty one.
        localToWorld_ = p->LocalToWorld() * local;
        worldRotation_ = p->Rotation() * localRotation_;
        lossyScale_ = p->LossyScale() * localScale_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    worldDirty_ = false;
    // The inverse is only flagged here; WorldToLocal computes it when asked.
    inverseDirty_ = true;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    worldDirty_ = false;  // force the walk: MarkDirty stops at dirty nodes
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Unit length keeps the matrix made from this free of scaling.
    localRotation_ = glm::normalize(q);
    worldDirty_ = false;
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    worldDirty_ = false;
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const glm::mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    return localToWorld_;
}
const glm::mat4& Transform::WorldToLocal() const {
    UpdateWorld();
    if (!worldToLocal_) {
        worldToLocal_ = std::make_unique<glm::mat4>();
        inverseDirty_ = true;
    }
    if (inverseDirty_) {
        *worldToLocal_ = glm::inverse(localToWorld_);
        inverseDirty_ = false;
    }
    return *worldToLocal_;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }
glm::quat Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}
glm::vec3 Transform::LossyScale() const {
    UpdateWorld();
    return lossyScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (const Transform* parent = Parent()) {
        // Under an unrotated parent at (10,0,0) with scale 2, world (14,0,0) becomes local
        // (2,0,0).
        SetLocalPosition(glm::vec3(parent->WorldToLocal() * glm::vec4(p, 1.f)));
    } else {
        SetLocalPosition(p);
    }
}
void Transform::SetRotation(const glm::quat& q) {
    if (const Transform* parent = Parent()) {
        // Undoes world = parent * local, hence the inverse on the left.
        SetLocalRotation(glm::inverse(parent->Rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}
glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.f));
}
// Applies rotation only, so position and scale have no effect and the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

glm::vec3 Transform::Forward() const { return Rotation() * kForward; }
glm::vec3 Transform::Right() const { return Rotation() * kRight; }
glm::vec3 Transform::Up() const { return Rotation() * kUp; }

void Transform::Rotate(const glm::vec3& eulerDegrees) { SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees)); }

}  // namespace platform
