// A set of handles whose order does not depend on where the targets live in memory: entries are visited in
// the order they were added, except that removing one moves the last entry into its place. Lookups go
// through an index by identity, so adding, finding and removing cost the same whatever the size.
// Entries whose targets died stay until removed or cleared; visitors check Get() as with any handle.
#pragma once

#include "platform/core/Handle.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace platform {

template <class T>
class HandleSet {
public:
    using const_iterator = typename std::vector<Handle<T>>::const_iterator;

    // False when the handle was already in the set.
    bool Insert(const Handle<T>& h) {
        if (!h.Identity()) return false;
        const auto [it, fresh] = index_.emplace(h.Identity(), items_.size());
        if (fresh) items_.push_back(h);
        return fresh;
    }
    // False when the handle was not in the set.
    bool Erase(const Handle<T>& h) {
        const auto it = index_.find(h.Identity());
        if (it == index_.end()) return false;
        const std::size_t at = it->second;
        index_.erase(it);
        if (at + 1 != items_.size()) {
            items_[at] = std::move(items_.back());
            index_[items_[at].Identity()] = at;
        }
        items_.pop_back();
        return true;
    }
    bool Contains(const Handle<T>& h) const { return index_.count(h.Identity()) != 0; }
    void Clear() {
        items_.clear();
        index_.clear();
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    std::vector<Handle<T>> items_;
    // Lookup only, never visited: its order is the hash order of addresses.
    std::unordered_map<const void*, std::size_t> index_;
};

}  // namespace platform
