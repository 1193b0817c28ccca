// Key-value store of the web build on the browser's localStorage: the same keys and flush rules as the
// native store (KeyValueStore), each key stored as one localStorage item under its own name.
//
// Every item of the area is read once when the store opens; afterwards reads come from memory. When the
// browser refuses to list or read the items, the store works in memory only and never writes: what it did
// not read must not be written over. A flush
// writes the changed items one by one; when the browser refuses one (storage full), the items already
// written by that flush get their old values back, so a flush lands whole or not at all, and the changes
// stay pending for the next flush. An unavailable storage leaves the store in memory only. Both are logged
// once (until a flush succeeds again) and never stop the application.
#pragma once

#include "platform/storage/KeyValueStore.h"
#include "platform/storage/WebStorageArea.h"

#include <memory>

namespace platform {

class LocalStorageKeyValueStore final : public KeyValueStore {
public:
    explicit LocalStorageKeyValueStore(std::unique_ptr<WebStorageArea> area);
    ~LocalStorageKeyValueStore() override;

    // False when the browser gave no storage and the store works in memory only.
    bool IsPersistent() const { return available_; }

protected:
    bool WriteChanges(const std::vector<Change>& changes) override;

private:
    void LoadAll();
    void RefuseWrites(const char* what);
    void Restore(const std::vector<Change>& written, const std::vector<std::optional<std::string>>& before);
    void ReportFailure(const std::string& reason);

    std::unique_ptr<WebStorageArea> area_;
    bool available_ = false;
    bool lastWriteFailed_ = false;
};

}  // namespace platform
