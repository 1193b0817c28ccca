// The in-memory view and the flush policy shared by every key-value store, through MemoryKeyValueStore.
#include "platform/storage/MemoryKeyValueStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(KeyValueStore, SetGetHasErase) {
    MemoryKeyValueStore store;
    EXPECT_FALSE(store.Has("a"));
    EXPECT_EQ(store.Get("a"), std::nullopt);
    store.Set("a", "1");
    EXPECT_TRUE(store.Has("a"));
    EXPECT_EQ(store.Get("a"), "1");
    store.Set("a", "");
    EXPECT_EQ(store.Get("a"), "");
    store.Erase("a");
    EXPECT_FALSE(store.Has("a"));
    store.Erase("never-set");
}

TEST(KeyValueStore, StartsWithPersistedValuesAndNothingPending) {
    MemoryKeyValueStore store(MemoryKeyValueStore::Values{{"Studio.Save", "{}"}});
    EXPECT_EQ(store.Get("Studio.Save"), "{}");
    EXPECT_FALSE(store.HasPendingChanges());
}

TEST(KeyValueStore, WritesReachTheBackingStoreOnlyAtFlush) {
    MemoryKeyValueStore store(MemoryKeyValueStore::Values{{"gone", "x"}});
    store.Set("a", "1");
    store.Erase("gone");
    EXPECT_EQ(store.Persisted().count("a"), 0u);
    EXPECT_EQ(store.Persisted().count("gone"), 1u);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.Persisted().at("a"), "1");
    EXPECT_EQ(store.Persisted().count("gone"), 0u);
    EXPECT_EQ(store.FlushCount(), 1u);
    EXPECT_FALSE(store.HasPendingChanges());
}

TEST(KeyValueStore, FlushWithNothingChangedWritesNothing) {
    MemoryKeyValueStore store(MemoryKeyValueStore::Values{{"a", "1"}});
    EXPECT_TRUE(store.Flush());
    store.Set("a", "1");  // the same value: no change
    store.Erase("missing");
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.FlushCount(), 0u);
}

TEST(KeyValueStore, TickFlushesAtMostOnceASecondAndOnlyWhenDirty) {
    MemoryKeyValueStore store;
    store.Tick(0.0);
    EXPECT_EQ(store.FlushCount(), 0u);  // nothing changed

    store.Set("k", "1");
    store.Tick(0.016);
    EXPECT_EQ(store.FlushCount(), 1u);  // the first change is written at the next tick

    // A change every frame, as the analytics counters do: one flush per second, never more often.
    double t = 0.016;
    std::vector<double> flushTimes{t};
    for (int frame = 0; frame < 600; ++frame) {  // 10 s at 60 frames per second
        t += 1.0 / 60.0;
        store.Set("k", std::to_string(frame));
        const std::size_t before = store.FlushCount();
        store.Tick(t);
        if (store.FlushCount() != before) {
            flushTimes.push_back(t);
            EXPECT_EQ(store.Persisted().at("k"), std::to_string(frame));  // the latest value is written
        }
    }
    ASSERT_GE(flushTimes.size(), 10u);
    for (std::size_t i = 1; i < flushTimes.size(); ++i) {
        const double gap = flushTimes[i] - flushTimes[i - 1];
        EXPECT_GE(gap, 1.0);
        EXPECT_LT(gap, 1.0 + 1.5 / 60.0);  // the first frame at or after one second
    }

    // Clean: ticks write nothing however much time passes.
    store.Flush();
    const std::size_t flushes = store.FlushCount();
    store.Tick(t + 10.0);
    store.Tick(t + 20.0);
    EXPECT_EQ(store.FlushCount(), flushes);
}

TEST(KeyValueStore, AValueSetForLaterIsMadeOnlyWhenReadOrStored) {
    MemoryKeyValueStore store;
    int made = 0;
    auto later = [&made](int frame) {
        return [&made, frame] {
            ++made;
            return std::to_string(frame);
        };
    };
    store.Set("k", "0");
    store.Tick(0.0);
    ASSERT_EQ(store.FlushCount(), 1u);
    // Set for later every frame, as the analytics counters are: made once per flush, the latest one stored.
    for (int frame = 1; frame <= 60; ++frame) {
        store.SetLater("k", later(frame));
        store.Tick(frame / 60.0);  // the last one a second after the first flush
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(store.FlushCount(), 2u);
    EXPECT_EQ(store.Persisted().at("k"), "60");

    store.SetLater("k", later(61));
    EXPECT_TRUE(store.Has("k"));
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(store.Get("k"), "61") << "a read makes it";
    EXPECT_EQ(made, 2);
    store.SetLater("k", later(62));
    store.Set("k", "plain");
    EXPECT_EQ(store.Get("k"), "plain") << "a plain Set replaces it";
    EXPECT_EQ(made, 2);
    store.SetLater("k", later(63));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.Persisted().at("k"), "63");
    EXPECT_FALSE(store.HasPendingChanges());
    store.SetLater("k", later(63));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.FlushCount(), 3u) << "the same text again: nothing to write";
}

TEST(KeyValueStore, TickWaitsASecondAfterTheLastFlush) {
    MemoryKeyValueStore store;
    store.Set("k", "1");
    store.Tick(10.0);
    ASSERT_EQ(store.FlushCount(), 1u);
    store.Set("k", "2");
    store.Tick(10.5);
    store.Tick(10.99);
    EXPECT_EQ(store.FlushCount(), 1u);
    EXPECT_NE(store.Persisted().at("k"), "2");
    store.Tick(11.0);
    EXPECT_EQ(store.FlushCount(), 2u);
    EXPECT_EQ(store.Persisted().at("k"), "2");
}

TEST(KeyValueStore, PauseFocusLossAndQuitFlushAtOnce) {
    MemoryKeyValueStore store;
    store.Tick(0.0);
    store.Set("k", "1");
    store.Tick(0.0);  // the tick's flush
    store.Set("k", "2");
    store.OnPause();
    EXPECT_EQ(store.Persisted().at("k"), "2");
    store.Set("k", "3");
    store.OnFocusLost();
    EXPECT_EQ(store.Persisted().at("k"), "3");
    store.Set("k", "4");
    store.OnQuit();
    EXPECT_EQ(store.Persisted().at("k"), "4");
    EXPECT_EQ(store.FlushCount(), 4u);
}

TEST(KeyValueStore, FailedFlushKeepsChangesAndRetriesOnceASecond) {
    MemoryKeyValueStore store;
    store.SetFailWrites(true);
    store.Set("k", "1");
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.HasPendingChanges());
    store.Tick(0.0);
    store.Tick(0.5);
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(store.Get("k"), "1");  // reads are served from memory meanwhile

    store.SetFailWrites(false);
    store.Tick(0.9);  // less than a second after the failed attempt at 0.0
    EXPECT_TRUE(store.HasPendingChanges());
    store.Tick(1.0);
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(store.Persisted().at("k"), "1");
}

}  // namespace
}  // namespace platform
