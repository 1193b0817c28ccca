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

LocalStorageKeyValueStore::~LocalStorageKeyValueStore() { Flush(); }

void LocalStorageKeyValueStore::LoadAll() {
    Values values;
    for (std::string& key : area_->Keys()) {
        if (auto value = area_->Get(key)) values.emplace(std::move(key), std::move(*value));
    }
    LoadClean(std::move(values));
}

bool LocalStorageKeyValueStore::WriteChanges(const std::vector<Change>& changes) {
    if (!available_) return false;
    std::vector<std::optional<std::string>> before;
    before.reserve(changes.size());
    std::string error;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Change& change = changes[i];
        before.push_back(area_->Get(change.key));
        if (!change.value) {
            area_->Remove(change.key);
            continue;
        }
        if (!area_->Set(change.key, *change.value, error)) {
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
    if (lastWriteFailed_) return;
    lastWriteFailed_ = true;
    Log::Error("storage: cannot write to local storage ({}); keeping the changes to try again", reason);
}

}  // namespace platform
