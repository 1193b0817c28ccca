// A checked, non-owning reference to a scene object or component. It knows when its target was destroyed:
// Get() then returns nullptr, so a tween, routine or callback that outlives its target does nothing.
#pragma once

#include "platform/core/Object.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace platform {

namespace detail {
inline std::uint64_t deadDereferences = 0;
}  // namespace detail
// How many times a dead or empty handle was dereferenced in this process (each one a programming error;
// debug builds also assert). Read by checkers that watch a whole run.
inline std::uint64_t DeadHandleDereferences() { return detail::deadDereferences; }

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // From a live object (or nullptr). T must derive from Object.
    Handle(T* target) : ptr_(target), token_(target ? TokenOf(target) : nullptr) { detail::Retain(token_); }
    Handle(T& target) : Handle(&target) {}

    Handle(const Handle& o) : ptr_(o.ptr_), token_(o.token_) { detail::Retain(token_); }
    Handle(Handle&& o) noexcept : ptr_(o.ptr_), token_(o.token_) {
        o.ptr_ = nullptr;
        o.token_ = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : ptr_(o.ptr_), token_(o.token_) {
        detail::Retain(token_);
    }
    ~Handle() { detail::Release(token_); }

    Handle& operator=(Handle o) noexcept {
        std::swap(ptr_, o.ptr_);
        std::swap(token_, o.token_);
        return *this;
    }

    // The target, or nullptr when it was never set or has been destroyed.
    T* Get() const { return (token_ && token_->target) ? ptr_ : nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }

    // Dereferencing a dead handle is a programming error; check with Get() or operator bool where the target
    // may have gone.
    T* operator->() const {
        T* p = Get();
        if (!p) ++detail::deadDereferences;
        assert(p && "dereferenced a dead handle");
        return p;
    }
    T& operator*() const { return *operator->(); }

    void Reset() { *this = Handle(); }

    // Downcast with a type check: an empty handle when the target is not a U.
    template <class U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

    // Two handles are equal when they were made from the same object (also after it died).
    template <class U>
    bool operator==(const Handle<U>& o) const {
        return token_ == o.token_;
    }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }

    const void* Identity() const { return token_; }

private:
    template <class U>
    friend class Handle;

    static detail::LifeToken* TokenOf(T* target) {
        const Object* base = target;  // T must derive from Object
        return base->token_;
    }

    T* ptr_ = nullptr;
    detail::LifeToken* token_ = nullptr;
};

template <class T>
Handle<T> MakeHandle(T* target) {
    return Handle<T>(target);
}

}  // namespace platform

template <class T>
struct std::hash<platform::Handle<T>> {
    std::size_t operator()(const platform::Handle<T>& h) const noexcept {
        return std::hash<const void*>()(h.Identity());
    }
};
