// Multicast callback with zero or more arguments. Subscribing or unsubscribing from inside a handler while
// the event is raised is safe: a handler added during a raise is first called at the next raise, a handler
// removed during a raise is not called again (also in that raise).
#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        for (auto& e : entries_) detail::Release(e.owner);
    }

    // Pairing: keep the id and pass it to Unsubscribe when the subscriber goes away.
    SubscriptionId Subscribe(Callback cb) { return Add(std::move(cb), nullptr); }
    // Bound to an owner: the callback is skipped, and dropped, once the owner is destroyed, so a handler
    // capturing a dead component never runs even if its Unsubscribe was missed.
    SubscriptionId Subscribe(const Object& owner, Callback cb) { return Add(std::move(cb), TokenOf(owner)); }

    void Unsubscribe(SubscriptionId id) {
        for (auto& e : entries_) {
            if (e.id == id && e.callback) {
                e.callback = nullptr;
                ++removed_;
            }
        }
        Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries_[i].callback) continue;
            if (entries_[i].owner && !entries_[i].owner->target) {
                entries_[i].callback = nullptr;
                ++removed_;
                continue;
            }
            // Copy: the handler may unsubscribe itself, which clears the stored function.
            Callback cb = entries_[i].callback;
            cb(args...);
        }
        --raising_;
        Compact();
    }

    std::size_t SubscriberCount() const { return entries_.size() - removed_; }
    void Clear() {
        for (auto& e : entries_) {
            if (e.callback) ++removed_;
            e.callback = nullptr;
        }
        Compact();
    }

private:
    struct Entry {
        SubscriptionId id;
        Callback callback;
        detail::LifeToken* owner;
    };

    static detail::LifeToken* TokenOf(const Object& o) { return detail::TokenAccess::Of(o); }

    SubscriptionId Add(Callback cb, detail::LifeToken* owner) {
        detail::Retain(owner);
        SubscriptionId id = nextId_++;
        entries_.push_back(Entry{id, std::move(cb), owner});
        return id;
    }

    void Compact() {
        if (raising_ > 0 || removed_ == 0) return;
        std::vector<Entry> kept;
        kept.reserve(entries_.size() - removed_);
        for (auto& e : entries_) {
            if (e.callback) {
                kept.push_back(std::move(e));
            } else {
                detail::Release(e.owner);
            }
        }
        entries_ = std::move(kept);
        removed_ = 0;
    }

    std::vector<Entry> entries_;
    std::size_t removed_ = 0;
    int raising_ = 0;
    SubscriptionId nextId_ = 1;
};

}  // namespace platform
