/*
 * Holds the values in memory, the keys changed since the last successful flush, and the functions
 * of values to be made later. Flush turns the latter into plain values, then hands WriteChanges
 * one change per marked key. Tick limits how often that happens.
 */
#include "platform/storage/KeyValueStore.h"

#include <utility>

namespace platform {

std::optional<std::string> KeyValueStore::Get(std::string_view key) const {
    MakeLaterValue(key);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool KeyValueStore::Has(std::string_view key) const {
    // A value set for later counts as present without being made.
    return values_.find(key) != values_.end() || later_.find(key) != later_.end();
}

void KeyValueStore::Set(std::string_view key, std::string_view value) {
    // A function left here would overwrite the new value at the next read or flush.
    if (auto l = later_.find(key); l != later_.end()) later_.erase(l);
    Put(key, value);
}

void KeyValueStore::Put(std::string_view key, std::string_view value) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return;
        it->second.assign(value);
    } else {
        values_.emplace(std::string(key), std::string(value));
    }
    dirtyKeys_.emplace(key);
}

void KeyValueStore::SetLater(std::string_view key, std::function<std::string()> make) {
    if (auto l = later_.find(key); l != later_.end()) {
        l->second = std::move(make);
    } else {
        later_.emplace(std::string(key), std::move(make));
    }
}

void KeyValueStore::MakeLaterValue(std::string_view key) const {
    auto l = later_.find(key);
    if (l == later_.end()) return;
    // Taken out of the map before it is called, so make may itself use this key without running
    // again.
    const std::function<std::string()> make = std::move(l->second);
    later_.erase(l);
    Put(key, make());
}

// Passes a copy of the key, because MakeLaterValue erases the entry that owns the original and
// then still uses the key.
void KeyValueStore::MakeLaterValues() const {
    while (!later_.empty()) MakeLaterValue(std::string(later_.begin()->first));
}

void KeyValueStore::Erase(std::string_view key) {
    if (auto l = later_.find(key); l != later_.end()) later_.erase(l);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirtyKeys_.emplace(key);
}

bool KeyValueStore::Flush() {
    MakeLaterValues();
    if (dirtyKeys_.empty()) return true;
    std::vector<Change> changes;
    changes.reserve(dirtyKeys_.size());
    for (const std::string& key : dirtyKeys_) {
        auto it = values_.find(key);
        // The changes point into dirtyKeys_ and values_, so both must stay untouched until
        // WriteChanges returns.
        changes.push_back({key, it == values_.end() ? nullptr : &it->second});
    }
    if (!WriteChanges(changes)) return false;
    dirtyKeys_.clear();
    // Flush has no clock of its own and takes the time of the latest Tick, which is why Tick
    // stores it first. After a flush at 10.0, a Tick at 10.4 waits and one at 11.0 may flush.
    lastFlushTime_ = lastTickTime_;
    return true;
}

void KeyValueStore::Tick(double realTimeSeconds) {
    lastTickTime_ = realTimeSeconds;
    if (dirtyKeys_.empty() && later_.empty()) return;
    // A clock that went backwards counts as "long enough ago".
    if (lastFlushTime_ && realTimeSeconds >= *lastFlushTime_ &&
        realTimeSeconds - *lastFlushTime_ < kTickFlushInterval) {
        return;
    }
    if (!Flush()) lastFlushTime_ = realTimeSeconds;  // retry a failing backing store once a second only
}

void KeyValueStore::LoadClean(Values values) {
    values_ = std::move(values);
    dirtyKeys_.clear();
}

}  // namespace platform
