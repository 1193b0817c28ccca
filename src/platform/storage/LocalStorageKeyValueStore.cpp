/*
 * Loads all keys of a web storage area into memory on construction and writes changed keys back on
 * each flush. Keys are written one by one, so WriteChanges reads each old value first and puts
 * back what it wrote when a later key fails. Once available_ is false, after a missing area or a
 * refused load, every write is turned down and the values live in memory only.
 */
#include "platform/storage/LocalStorageKeyValueStore.h"

#include "platform/log/Log.h"

#include <string>
#include <utility>

namespace platform {

LocalStorageKeyValueStore::LocalStorageKeyValueStore(std::unique_ptr<WebStorageArea> area) : area_(std::move(area)) {
    available_ = area_ && area_->Available();
    if (!available_) {
        Log::Error("storage: the browser gives no local storage; values are kept in memory only");
        lastWriteFailed_ = true;
        return;
    }
    LoadAll();
}

// Flushed here rather than in the base destructor, where this class's WriteChanges and area_ would
// already be gone.
LocalStorageKeyValueStore::~LocalStorageKeyValueStore() { Flush(); }

void LocalStorageKeyValueStore::LoadAll() {
    std::optional<std::vector<std::string>> keys = area_->Keys();
    if (!keys) return RefuseWrites("list");
    Values values;
    for (std::string& key : *keys) {
        std::optional<std::string> value;
        // Values gather in a local map and reach the store only after every read succeeded, so a
        // refusal never leaves it partly loaded.
        if (!area_->Read(key, value)) return RefuseWrites("read");
        // A key that has no value by the time it is read is skipped.
        if (value) values.emplace(std::move(key), std::move(*value));
    }
    LoadClean(std::move(values));
}

void LocalStorageKeyValueStore::RefuseWrites(const char* what) {
    available_ = false;
    lastWriteFailed_ = true;
    Log::Error("storage: the browser refused to {} the local storage; values are kept in memory only and the "
               "stored ones are left as they are",
               what);
}

bool LocalStorageKeyValueStore::WriteChanges(const std::vector<Change>& changes) {
    // Returning false makes Flush keep the changes pending.
    if (!available_) return false;
    std::vector<std::optional<std::string>> before;
    before.reserve(changes.size());
    std::string error;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Change& change = changes[i];
        std::optional<std::string> previous;
        if (!area_->Read(change.key, previous)) {
            // Without the old value a failed flush could not be undone.
            Restore({changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(i)}, before);
            ReportFailure("the old value could not be read");
            return false;
        }
        // Empty when the key did not exist, which tells Restore to remove it again.
        before.push_back(std::move(previous));
        if (!change.value) {
            area_->Remove(change.key);
            continue;
        }
        if (!area_->Set(change.key, *change.value, error)) {
            // Keeps before as long as the list of written changes: if the third of three fails, i
            // is 2 and Restore gets two of each.
            before.pop_back();  // this one was not written
            Restore({changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(i)}, before);
            ReportFailure(error);
            return false;
        }
    }
    if (lastWriteFailed_) Log::Info("storage: local storage writes again");
    lastWriteFailed_ = false;
    return true;
}

// Undoes the written changes from last to first; before must hold one entry for each.
void LocalStorageKeyValueStore::Restore(const std::vector<Change>& written,
                                        const std::vector<std::optional<std::string>>& before) {
    std::string ignored;
    for (std::size_t i = written.size(); i-- > 0;) {
        if (before[i]) {
            area_->Set(written[i].key, *before[i], ignored);
        } else {
            area_->Remove(written[i].key);
        }
    }
}

void LocalStorageKeyValueStore::ReportFailure(const std::string& reason) {
    // Logs only the first of a row of failures; a successful write clears the flag.
    if (lastWriteFailed_) return;
    lastWriteFailed_ = true;
    Log::Error("storage: cannot write to local storage ({}); keeping the changes to try again", reason);
}

}  // namespace platform
