/*
 * Applies each flushed batch to a second map that outlives the flush.
 */
#include "platform/storage/MemoryKeyValueStore.h"

#include <utility>

namespace platform {

// persisted_ takes its copy first, because the move below gives the values away.
MemoryKeyValueStore::MemoryKeyValueStore(Values persisted) : persisted_(persisted) {
    LoadClean(std::move(persisted));
}

bool MemoryKeyValueStore::WriteChanges(const std::vector<Change>& changes) {
    // A refused write leaves both the map and the count untouched.
    if (failWrites_) return false;
    for (const Change& change : changes) {
        if (change.value) {
            persisted_.insert_or_assign(std::string(change.key), *change.value);
        } else if (auto it = persisted_.find(change.key); it != persisted_.end()) {
            persisted_.erase(it);
        }
    }
    ++flushCount_;
    return true;
}

}  // namespace platform
