// Hands out instances of templates and takes them back for reuse, one free list per template. A released
// instance is switched off and kept under a hidden root object until the next spawn of its template; its
// tweens are killed (without completion) when it is released.
//
//   SceneObject& item = pool.Spawn(itemTemplate, position, rotation);
//   ...
//   pool.Release(item);  // pairs with Spawn; releasing again is a no-op
#pragma once

#include "platform/core/Engine.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace platform {

class Poolable;

enum class PoolState { NotPooled, InUse, Released };

class ObjectPool final : public Service {
public:
    explicit ObjectPool(Engine& engine);

    // A released instance of tmpl, or a new one when none is free; placed at the world position and rotation
    // under parent (nullptr: a root), active, and its spawn hooks called. The local scale is left as the
    // instance had it.
    SceneObject& Spawn(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                       SceneObject* parent = nullptr);
    // Calls the release hooks, kills the tweens of the tree, switches the instance off and keeps it for
    // reuse. An instance already released is left alone; an object that does not come from the pool is
    // destroyed. An instance whose destruction is pending gets its hooks but is not kept.
    void Release(SceneObject& instance);

    PoolState StateOf(const SceneObject& object) const;
    bool IsPooled(const SceneObject& object) const { return StateOf(object) != PoolState::NotPooled; }
    std::size_t InUseCount() const;
    std::size_t ReleasedCount() const;
    std::size_t InUseCount(const TemplateRef& tmpl) const;
    std::size_t ReleasedCount(const TemplateRef& tmpl) const;

    // Instances whose bookkeeping disagrees with what they are: released but active or outside the pool's
    // root, listed as free twice, or in use yet listed as free. Zero in a sound pool; for checkers.
    std::size_t InconsistentCount() const;

    // The hidden, inactive parent of released instances.
    SceneObject& Root();

private:
    struct Record {
        Handle<SceneObject> instance;
        const Template* key;
        bool released;
        mutable int listedTimes = 0;  // scratch of InconsistentCount: times in a released list
    };
    struct Bucket {
        TemplateRef tmpl;  // keeps the key alive
        std::vector<Handle<SceneObject>> released;
    };

    std::size_t Count(const Template* key, bool released, bool anyKey) const;
    void CollectHooks(SceneObject& object, bool isRoot, std::vector<Handle<Poolable>>& out) const;
    void CallHooks(SceneObject& instance, bool spawn);
    void Prune();

    Engine& engine_;
    Handle<SceneObject> root_;
    std::unordered_map<const Template*, Bucket> buckets_;
    // Keyed by the instance's life token, which the record's handle keeps alive.
    std::unordered_map<const void*, Record> records_;
    std::size_t pruneAt_ = 64;
};

}  // namespace platform
