/*
 * Keeps a record for each instance it creates and a free list for each template. Spawn reuses the
 * most recently released usable instance or instantiates one, then calls the Poolable hooks of its
 * tree; Release calls the hooks, kills tweens, switches the object off and parks it under the
 * root. The record's released flag is the state that counts, and it changes before the hooks run.
 * Instances can be destroyed elsewhere, so handles are checked on use and Prune clears out the
 * dead ones.
 */
#include "platform/pool/ObjectPool.h"

#include "platform/log/Log.h"
#include "platform/pool/Poolable.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace platform {
namespace {
// Identifies one life of an object: while a record holds the token, a later object cannot get the
// same key.
const void* KeyOf(const SceneObject& o) {
    return detail::TokenAccess::Of(o);
}
constexpr std::size_t kTypicalHooks = 8;  // one allocation for the hooks of a usual instance
// An object waiting for destruction counts as gone although its handle still resolves.
bool Gone(const Handle<SceneObject>& h) {
    return !h.Get() || h->IsBeingDestroyed();
}
}  // namespace

ObjectPool::ObjectPool(Engine& engine) : engine_(engine) {}

SceneObject& ObjectPool::Root() {
    SceneObject* root = root_.Get();
    // Made on first use, and again if the old root was destroyed.
    if (!root || root->IsBeingDestroyed()) {
        root = &engine_.CreateObject("ObjectPool");
        root->SetActive(false);
        root_ = Handle<SceneObject>(root);
    }
    return *root;
}

SceneObject& ObjectPool::Spawn(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                               SceneObject* parent) {
    if (records_.size() >= pruneAt_) Prune();
    const Template* key = tmpl.get();
    Bucket& bucket = buckets_[key];  // node-based map: stays valid while hooks spawn more
    if (!bucket.tmpl) bucket.tmpl = tmpl;

    SceneObject* instance = nullptr;
    // Takes from the back and drops unusable entries on the way, so a dead instance costs one
    // extra round and is not met again.
    while (!bucket.released.empty() && !instance) {
        Handle<SceneObject> h = std::move(bucket.released.back());
        bucket.released.pop_back();
        if (Gone(h)) continue;
        auto it = records_.find(KeyOf(*h));
        if (it == records_.end() || !it->second.released) continue;
        // Cleared before SetActive, so that code run by the enabling sees the object as InUse.
        it->second.released = false;
        instance = h.Get();
        // Placed while still switched off, so that its enable calls see it where it is going.
        instance->SetParent(parent, false);
        instance->GetTransform().SetPositionAndRotation(position, rotation);
        instance->SetActive(true);
    }
    if (!instance) {
        instance = &engine_.Instantiate(tmpl, position, rotation, parent);
        records_[KeyOf(*instance)] = Record{Handle<SceneObject>(instance), key, false};
        // Lets CollectHooks leave this tree out when a pooled object above it is spawned or
        // released.
        instance->poolInstance_ = true;
    }
    CallHooks(*instance, true);
    return *instance;
}

void ObjectPool::Release(SceneObject& instance) {
    auto it = records_.find(KeyOf(instance));
    if (it == records_.end()) {
        engine_.Destroy(instance);  // no-op when already pending
        return;
    }
    if (it->second.released) return;
    // Marked first: a hook that releases the instance again does nothing.
    it->second.released = true;
    // Key and handle are copied out now: a hook that spawns can grow records_, and a rehash
    // invalidates the iterator.
    const Template* key = it->second.key;
    Handle<SceneObject> h = it->second.instance;

    CallHooks(instance, false);
    // Runs after the hooks, so tweens they start on the tree are killed too.
    if (auto* tweens = engine_.FindService<Tweens>()) tweens->KillTree(instance, false);
    if (instance.IsBeingDestroyed()) {
        // Without its record and flag the dying object is no longer a pooled instance, and it
        // never reaches the free list.
        records_.erase(KeyOf(instance));
        instance.poolInstance_ = false;
        return;
    }
    instance.SetActive(false);
    instance.SetParent(&Root(), false);
    // Listed last, so a Spawn made from a hook or during the switch-off cannot hand out an
    // instance that is still being released.
    buckets_[key].released.push_back(std::move(h));
}

std::size_t ObjectPool::InconsistentCount() const {
    std::size_t bad = 0;
    // Counted into the records themselves: a released object without a record counts nowhere, as before.
    for (const auto& [key, bucket] : buckets_) {
        for (const Handle<SceneObject>& h : bucket.released) {
            if (Gone(h)) continue;
            const auto it = records_.find(KeyOf(*h));
            if (it != records_.end()) ++it->second.listedTimes;
        }
    }
    for (const auto& [token, r] : records_) {
        const int times = r.listedTimes;
        // Reset before the Gone check, so that skipped records also start the next count at 0.
        r.listedTimes = 0;
        if (Gone(r.instance)) continue;
        const SceneObject& o = *r.instance.Get();
        if (r.released) {
            // A released instance must be listed exactly once; 0 means it can't be reused, 2 that
            // it sits in the list twice. root_ is read directly because Root() could create an
            // object.
            if (o.ActiveSelf() || o.Parent() != root_.Get() || times != 1) ++bad;
        } else if (times != 0) {
            ++bad;
        }
    }
    return bad;
}

PoolState ObjectPool::StateOf(const SceneObject& object) const {
    auto it = records_.find(KeyOf(object));
    if (it == records_.end() || Gone(it->second.instance)) return PoolState::NotPooled;
    return it->second.released ? PoolState::Released : PoolState::InUse;
}

// Walks all records, skipping dead ones that Prune has not removed yet; key is ignored when anyKey
// is set.
std::size_t ObjectPool::Count(const Template* key, bool released, bool anyKey) const {
    std::size_t n = 0;
    for (const auto& [token, r] : records_) {
        if (Gone(r.instance) || r.released != released) continue;
        if (anyKey || r.key == key) ++n;
    }
    return n;
}

std::size_t ObjectPool::InUseCount() const {
    return Count(nullptr, false, true);
}
std::size_t ObjectPool::ReleasedCount() const {
    return Count(nullptr, true, true);
}
std::size_t ObjectPool::InUseCount(const TemplateRef& tmpl) const {
    return Count(tmpl.get(), false, false);
}
std::size_t ObjectPool::ReleasedCount(const TemplateRef& tmpl) const {
    return Count(tmpl.get(), true, false);
}

void ObjectPool::CollectHooks(SceneObject& object, bool isRoot, std::vector<Handle<Poolable>>& out) const {
    // Another pooled instance below this one is spawned and released on its own.
    if (!isRoot && object.poolInstance_) return;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* p = Poolable::Of(object.ComponentAt(i))) out.emplace_back(p);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectHooks(object.Child(i), false, out);
}

void ObjectPool::CallHooks(SceneObject& instance, bool spawn) {
    std::vector<Handle<Poolable>> hooks;
    hooks.reserve(kTypicalHooks);
    CollectHooks(instance, true, hooks);
    // Handles, because one hook may destroy a component whose turn is still to come.
    for (auto& h : hooks) {
        Poolable* p = h.Get();
        if (!p) continue;
        // The base hook sets this flag; if it is still false after the call, the override skipped
        // the base, and spawned_ is set below in its place.
        p->baseCalled_ = false;
        if (spawn) {
            p->OnSpawn();
        } else {
            p->OnRelease();
        }
        if (!p->baseCalled_) {
            Log::Warning("ObjectPool: a component on '{}' overrides {} without calling the Poolable base",
                         p->GetSceneObject().Name(), spawn ? "OnSpawn" : "OnRelease");
            p->spawned_ = spawn;
        }
    }
}

void ObjectPool::Prune() {
    for (auto it = records_.begin(); it != records_.end();) {
        // Objects pending destruction keep their record here, so Release still finds them and
        // calls their hooks.
        it = it->second.instance.Get() ? std::next(it) : records_.erase(it);
    }
    for (auto& [key, bucket] : buckets_) {
        auto& list = bucket.released;
        list.erase(
            std::remove_if(list.begin(), list.end(), [](const Handle<SceneObject>& h) { return !h.Get(); }),
            list.end());
    }
    // If 50 records survive, the next pass waits for 100; if 10 survive, for 64. Doubling keeps
    // the cost per spawn low on average.
    pruneAt_ = std::max<std::size_t>(64, records_.size() * 2);
}

}  // namespace platform
