// The physics service: ray and box queries against the enabled box colliders of the scene, filtered by layer
// mask, and the trigger pass that tells components when colliders start and stop overlapping a trigger.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/LayerTable.h"
#include "platform/math/Ray.h"
#include "platform/physics/ColliderGrid.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

class BoxCollider;
class SceneObject;

struct RaycastHit {
    glm::vec3 point;
    float distance;
    Handle<BoxCollider> collider;
    Handle<SceneObject> object;
};

// Colliders register themselves while they are enabled on an active object; the service never searches the
// scene. The transforms of registered colliders tell the service when they move, and every query first
// brings the bounds of those colliders up to date: a collider moved earlier in the same frame is found at its
// new place, and colliders that did not move cost nothing. Bounds live in a uniform grid over x and z.
class Physics : public Service, private TransformListener {
public:
    explicit Physics(Engine& engine);
    ~Physics() override;

    // The nearest collider the ray enters within maxDistance whose object's layer is in mask. A collider
    // that contains the ray's origin is not hit (a ray finds the surfaces it enters); one whose surface the
    // origin lies on is hit at distance 0. Trigger volumes are skipped unless queriesHitTriggers is set.
    // Equal distances go to the collider that was enabled first.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, LayerMask mask) const;
    // Every such collider, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) const;
    // Enabled colliders whose world bounds overlap the box (Bounds::Overlaps), in enabling order; triggers
    // only with queriesHitTriggers.
    std::vector<Handle<BoxCollider>> OverlapBox(const Bounds& box, LayerMask mask) const;

    bool queriesHitTriggers = false;

    // Colliders currently taking part (enabled, on active objects).
    std::size_t ColliderCount() const { return entries_.size(); }

private:
    friend class BoxCollider;

    struct Entry {
        Handle<BoxCollider> collider;
        std::uint64_t serial;  // order of enabling; stable identity for pairs and ties
        bool trigger;
    };
    // An overlap of a trigger with another collider; a has the lower serial. Each side's listeners are told
    // the exit only if they were told the enter, so a listener that ends the pair from inside its enter call
    // does not leave the other side with an exit it never entered.
    struct Pair {
        std::uint64_t a;
        std::uint64_t b;
        Handle<BoxCollider> colliderA;
        Handle<BoxCollider> colliderB;
        bool toldA = false;
        bool toldB = false;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    };

    void Register(BoxCollider& c);
    void Unregister(BoxCollider& c);
    // The collider's centre, size or trigger flag changed.
    void Refresh(BoxCollider& c);
    void StopWatching(BoxCollider& c);
    void SetListedAsTrigger(BoxCollider& c, bool listed);
    void OnTransformChanged(Transform& transform) override;
    void Sync() const;
    void StepTriggers();
    bool Accepts(const BoxCollider& c, LayerMask mask) const;
    template <class Fn>
    void CastRay(const Ray& ray, float maxDistance, LayerMask mask, bool nearestOnly, Fn&& onHit) const;
    static void Deliver(BoxCollider& self, BoxCollider& other, bool enter);
    static void DeliverExit(const Pair& p);
    bool IsCurrent(const Handle<BoxCollider>& h, std::uint64_t serial) const;
    Pair* FindPair(std::uint64_t a, std::uint64_t b);
    Engine& engine_;
    Engine::HookId hook_ = 0;
    std::vector<Entry> entries_;  // dense; a collider knows its index while registered
    mutable ColliderGrid grid_;   // world bounds by entry index
    // Objects whose registered colliders moved since the last sync, held by handle so that an object that
    // lost its colliders or died in between needs no search to be taken out.
    mutable std::vector<Handle<SceneObject>> moved_;
    std::uint64_t nextSerial_ = 1;
    std::vector<Pair> pairs_;  // sorted
    // Something that can change the pairs happened since the last trigger pass (a move, a new collider, a
    // trigger flag); without it the pass is skipped.
    mutable bool pairsStale_ = false;
    std::vector<Handle<BoxCollider>> triggers_;  // the registered triggers, any order
};

}  // namespace platform
