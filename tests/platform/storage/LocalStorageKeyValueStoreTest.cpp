// The browser store's rules, run against a scripted storage area: what it loads, that a refused write (a full
// quota) undoes the flush's earlier items and keeps the changes for the next flush, and that a storage the
// browser refuses leaves the game running in memory.
#include "platform/log/Log.h"
#include "platform/storage/LocalStorageKeyValueStore.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>

using namespace platform;

namespace {

// An origin's storage with a byte quota over keys plus values, as browsers count it.
class ScriptedArea final : public WebStorageArea {
public:
    // Owned by the test and outliving the store, as a browser's storage outlives a page. Tests
    // change the fields while a store is open to make later calls fail.
    struct State {
        // The transparent comparator lets find and count take a string_view without building a
        // string first.
        std::map<std::string, std::string, std::less<>> items;
        // 1048576 bytes, far more than these tests store, so the quota matters only where a test
        // lowers it.
        std::size_t quota = 1 << 20;
        bool available = true;
        bool listingRefused = false;
        std::set<std::string, std::less<>> refusedReads;
        std::set<std::string, std::less<>> unreadableKeys;  // listed, but their name does not read back
    };
    explicit ScriptedArea(State& state) : s_(state) {}

    bool Available() override { return s_.available; }
    std::optional<std::vector<std::string>> Keys() override {
        // Nullopt means the listing was refused, which differs from an empty list, the answer of a
        // storage without items.
        if (s_.listingRefused) return std::nullopt;
        std::vector<std::string> keys;
        // The added bytes are U+FFFD in UTF-8, the replacement character. The listed name then
        // matches no stored item, so reading it back finds nothing.
        for (const auto& [k, v] : s_.items) keys.push_back(s_.unreadableKeys.count(k) ? k + "\xef\xbf\xbd" : k);
        return keys;
    }
    // The return value tells whether the read was allowed, not whether the key exists: an absent
    // key returns true with value set to nullopt.
    bool Read(std::string_view key, std::optional<std::string>& value) override {
        if (s_.refusedReads.count(key)) return false;
        auto it = s_.items.find(key);
        value = it == s_.items.end() ? std::nullopt : std::optional<std::string>(it->second);
        return true;
    }
    bool Set(std::string_view key, std::string_view value, std::string& error) override {
        // Counts the total as it would be after the write. The item being replaced is left out of
        // the loop, so overwriting a value costs only the difference in length.
        std::size_t used = key.size() + value.size();
        for (const auto& [k, v] : s_.items) {
            if (k != key) used += k.size() + v.size();
        }
        // Checked before anything is stored, so a refused write leaves the old item in place. A
        // total equal to the quota still fits.
        if (used > s_.quota) {
            error = "QuotaExceededError";
            return false;
        }
        s_.items[std::string(key)] = std::string(value);
        return true;
    }
    void Remove(std::string_view key) override {
        // Looks the item up first because find accepts a string_view through the transparent
        // comparator. Removing an absent key does nothing.
        if (auto it = s_.items.find(key); it != s_.items.end()) s_.items.erase(it);
    }

private:
    State& s_;
};

// The area keeps a reference to state, so state must outlive the returned store, whose destructor
// may still write to it.
std::unique_ptr<LocalStorageKeyValueStore> Open(ScriptedArea::State& state) {
    return std::make_unique<LocalStorageKeyValueStore>(std::make_unique<ScriptedArea>(state));
}

}  // namespace

TEST(LocalStorageKeyValueStore, ReadsWhatAnEarlierPageStoredAndWritesOnFlush) {
    ScriptedArea::State state;
    state.items = {{"Studio.Save", "{\"appVersion\":\"0.4\"}"}, {"Studio.TrackedDatas", "{}"}};
    auto store = Open(state);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Get("Studio.Save"), "{\"appVersion\":\"0.4\"}");
    EXPECT_FALSE(store->HasPendingChanges());

    store->Set("Studio.Save", "new");
    store->Erase("Studio.TrackedDatas");
    EXPECT_EQ(state.items.at("Studio.Save"), "{\"appVersion\":\"0.4\"}") << "nothing is written before a flush";
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(state.items, (std::map<std::string, std::string, std::less<>>{{"Studio.Save", "new"}}));
}

TEST(LocalStorageKeyValueStore, FullStorageUndoesTheFlushKeepsTheChangesAndRetriesLater) {
    ScriptedArea::State state;
    state.items = {{"Studio.Save", "old save"}, {"Studio.Save.damaged", "old damaged"}};
    // The two items take 11 + 8 and 19 + 11 bytes, 49 in all. "new save" is as long as "old save",
    // so the total stays 49; the 40-byte value then needs 19 + 59 = 78, over 60. Putting "old
    // save" back returns to 49 and fits.
    state.quota = 60;
    auto store = Open(state);
    LogCapture log;
    // Keys flush in order: "Studio.Save" fits, "Studio.Save.damaged" then exceeds the quota.
    store->Set("Studio.Save", "new save");
    store->Set("Studio.Save.damaged", std::string(40, 'x'));
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(state.items.at("Studio.Save"), "old save") << "a flush lands whole or not at all";
    EXPECT_EQ(state.items.at("Studio.Save.damaged"), "old damaged");
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->Get("Studio.Save"), "new save") << "reads still see the new values";
    // Fails for the same reason as the first flush; the error count that follows covers both
    // attempts.
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "a lasting failure is reported once";

    state.quota = 1000;
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(state.items.at("Studio.Save"), "new save");
    EXPECT_EQ(state.items.at("Studio.Save.damaged"), std::string(40, 'x'));
    EXPECT_FALSE(store->HasPendingChanges());
}

TEST(LocalStorageKeyValueStore, RefusedStorageKeepsValuesInMemoryAndSaysSo) {
    ScriptedArea::State state;
    state.available = false;
    // Must exist before the store is opened, because the error is logged while opening.
    LogCapture log;
    auto store = Open(state);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no local storage"));
    store->Set("Studio.Save", "progress");
    EXPECT_FALSE(store->Flush());
    store->Tick(5.0);
    EXPECT_EQ(store->Get("Studio.Save"), "progress");
    EXPECT_TRUE(state.items.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(LocalStorageKeyValueStore, PendingChangesAreWrittenWhenTheStoreGoes) {
    ScriptedArea::State state;
    // The store is a temporary, destroyed at the end of this statement, so its destructor has
    // written the change before the next line looks.
    Open(state)->Set("Studio.TrackedDatas", "{\"timePlayed\":3.0}");
    EXPECT_EQ(state.items.at("Studio.TrackedDatas"), "{\"timePlayed\":3.0}");
}

TEST(LocalStorageKeyValueStore, AnOddForeignKeyDoesNotHideTheOthers) {
    ScriptedArea::State state;
    // The three bytes would encode the surrogate U+D800, which valid UTF-8 does not allow, so the
    // name cannot pass through text decoding unchanged.
    state.items = {{"Studio.Save", "progress"}, {"foreign\xed\xa0\x80", "x"}};
    state.unreadableKeys = {"foreign\xed\xa0\x80"};
    auto store = Open(state);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Get("Studio.Save"), "progress");
}

TEST(LocalStorageKeyValueStore, RefusedListingOrReadKeepsTheGameInMemoryAndNeverWritesOverTheStore) {
    for (const bool listing : {true, false}) {
        ScriptedArea::State state;
        state.items = {{"Studio.Save", "progress"}, {"Studio.TrackedDatas", "{}"}};
        if (listing) {
            state.listingRefused = true;
        } else {
            // "Studio.Save" itself stays readable here. One refused read is enough for the store
            // to show none of the content, rather than a part that looks complete.
            state.refusedReads = {"Studio.TrackedDatas"};
        }
        LogCapture log;
        auto store = Open(state);
        EXPECT_FALSE(store->IsPersistent()) << listing;
        EXPECT_FALSE(store->Has("Studio.Save")) << "what was not read is not taken for the store's content";
        store->Set("Studio.Save", "a new game");
        EXPECT_FALSE(store->Flush());
        store->Tick(5.0);
        // Destroying the store is one more chance to write pending changes. The old "progress"
        // must survive that too, along with the flush and the tick before it.
        store.reset();
        EXPECT_EQ(state.items.at("Studio.Save"), "progress") << listing;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << listing;
    }
}

TEST(LocalStorageKeyValueStore, AReadRefusedDuringAFlushLeavesTheStoreAsItWas) {
    ScriptedArea::State state;
    state.items = {{"Studio.Save", "old"}, {"Studio.Save.damaged", "old damaged"}};
    auto store = Open(state);
    store->Set("Studio.Save", "new");
    store->Set("Studio.Save.damaged", "new damaged");
    // Refused only after opening, so loading succeeded and the store is persistent; the failure
    // strikes in the flush alone.
    state.refusedReads = {"Studio.Save.damaged"};
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(state.items.at("Studio.Save"), "old");
    EXPECT_TRUE(store->HasPendingChanges());
    // With reads allowed again, the same pending changes go through without being set a second
    // time.
    state.refusedReads.clear();
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(state.items.at("Studio.Save"), "new");
}
