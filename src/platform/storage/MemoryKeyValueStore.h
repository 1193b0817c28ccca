// Key-value store whose "backing store" is a second map in memory; for tests. It counts the flushes that
// wrote something and can be told to fail its writes.
#pragma once

#include "platform/storage/KeyValueStore.h"

#include <cstddef>
#include <string>

namespace platform {

class MemoryKeyValueStore final : public KeyValueStore {
public:
    MemoryKeyValueStore() = default;
    // Starts with `persisted` as if it had been loaded from its backing store.
    explicit MemoryKeyValueStore(Values persisted);

    // What has reached the backing store so far.
    const Values& Persisted() const { return persisted_; }
    // Number of flushes that wrote changes (a flush with nothing pending writes nothing and is not counted).
    std::size_t FlushCount() const { return flushCount_; }
    // While set, writes fail and the changes stay pending.
    void SetFailWrites(bool fail) { failWrites_ = fail; }

protected:
    bool WriteChanges(const std::vector<Change>& changes) override;

private:
    Values persisted_;
    std::size_t flushCount_ = 0;
    bool failWrites_ = false;
};

}  // namespace platform
