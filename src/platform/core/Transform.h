// Position, rotation and scale of a scene object, local to its parent, with world-space accessors.
// World values are cached and recomputed lazily after any change above them in the hierarchy.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace platform {

class SceneObject;
class Transform;

// Told when a transform's world values go out of date, for caches of world-space data (collider bounds).
class TransformListener {
public:
    // Must not read world values of the transform (it is in the middle of marking its subtree).
    virtual void OnTransformChanged(Transform& transform) = 0;

protected:
    ~TransformListener() = default;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return owner_; }
    Transform* Parent() const;

    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Product of the scales up the hierarchy; exact while parents are not rotated against scaled children.
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    const glm::mat4& LocalToWorld() const;
    // Inverted once per change of the world values, so repeated world-to-local queries cost a multiply.
    const glm::mat4& WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    // Turns by Euler degrees in local space (applied after the current rotation).
    void Rotate(const glm::vec3& eulerDegrees);

    // The listener hears of this transform once each time its world values go from up to date to out of
    // date (a change here or above); reading any world value brings them up to date again. One listener at a
    // time; nullptr removes it. The listener must stay alive while it is set.
    void SetListener(TransformListener* listener) { listener_ = listener; }
    TransformListener* Listener() const { return listener_; }

private:
    friend class SceneObject;
    void MarkDirty();
    void UpdateWorld() const;

    SceneObject& owner_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};

    // Invariant: when a transform is dirty, all of its descendants are dirty too.
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;  // worldToLocal_ lags localToWorld_
    mutable glm::mat4 localToWorld_{1.f};
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 lossyScale_{1.f};
    TransformListener* listener_ = nullptr;  // non-owning; the listener clears it before it goes
    // Made on the first request: few transforms are ever asked for their inverse.
    mutable std::unique_ptr<glm::mat4> worldToLocal_;
};

}  // namespace platform
