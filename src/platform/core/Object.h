// Base of everything a handle can point at (scene objects and components). Each object owns a small life token
// that outlives it while handles hold it, so a handle can always tell whether its target is still there.
#pragma once

#include "platform/core/Slabs.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace platform {

class Object;

namespace detail {
// Single-threaded reference count: the engine runs on one thread and handles are copied often.
struct LifeToken {
    Object* target = nullptr;
    std::uint32_t refs = 0;

    // Next to the tokens made before and after it: an update pass checks one per component.
    static void* operator new(std::size_t size) { return Slabs::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Slabs::Free(p, size); }
};
inline void Retain(LifeToken* t) {
    if (t) ++t->refs;
}
// Frees a token whose last reference went. Out of line on purpose: with the delete inlined into every handle's
// destructor, GCC 12 (-Wuse-after-free) follows two releases of one token as if the first could free it while
// the second still counts, which the count rules out; it cannot see into this call.
void FreeToken(LifeToken* t);
inline void Release(LifeToken* t) {
    if (t && --t->refs == 0) FreeToken(t);
}
struct TokenAccess;
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True from the moment destruction was requested until the object is gone at the end of the frame.
    bool IsBeingDestroyed() const { return beingDestroyed_; }

    // Scene objects and components live in the slabs, in the order they were made (Slabs.h). The size is
    // that of the most derived class (the destructor is virtual). Over-aligned classes use the global heap.
    static void* operator new(std::size_t size) { return Slabs::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Slabs::Free(p, size); }
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }

protected:
    void MarkBeingDestroyed() { beingDestroyed_ = true; }

private:
    template <class T>
    friend class Handle;
    friend class Engine;
    friend struct detail::TokenAccess;
    detail::LifeToken* token_;
    bool beingDestroyed_ = false;
};

namespace detail {
// For observers (events, timers) that watch an object's lifetime without a typed handle.
struct TokenAccess {
    static LifeToken* Of(const Object& o) { return o.token_; }
};
}  // namespace detail

}  // namespace platform
