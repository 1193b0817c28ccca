// Base of components whose object is handed out and taken back by the ObjectPool. The pool calls the hooks
// on every Poolable of the instance's tree (parents before children, in component order), except in the
// trees of other pooled instances below it, which have their own spawn and release.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class Poolable : public Component {
public:
    // True from the pool's spawn of this object until its release.
    bool IsSpawned() const { return spawned_; }

    // The component as a Poolable, or nullptr: a flag read, for walks over every component of a tree.
    static Poolable* Of(Component& component) {
        return component.poolHook_ ? static_cast<Poolable*>(&component) : nullptr;
    }

protected:
    Poolable() { poolHook_ = true; }

    // Pairing: OnSpawn runs each time the pool hands the object out (placed, under its new parent and
    // active), OnRelease each time it takes it back (still active and in place; afterwards it is switched
    // off and kept under the pool's root). An override calls the base first, so that IsSpawned() is already
    // up to date in the rest of the override; the pool warns about one that does not.
    virtual void OnSpawn();
    virtual void OnRelease();

private:
    friend class ObjectPool;

    bool spawned_ = false;
    bool baseCalled_ = false;
};

}  // namespace platform
