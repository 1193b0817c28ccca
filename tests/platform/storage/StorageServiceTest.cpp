/*
 * Drives a storage service and an analytics hub through engine frames and lifecycle signals, with
 * an in-memory store and a recording analytics double behind them. The tests write through the
 * service, then read flush counts and persisted values from the doubles.
 */
#include "platform/analytics/AnalyticsHub.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/core/Engine.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
struct StorageFixture : ::testing::Test {
    Engine engine{std::make_unique<ManualClock>()};
    MemoryKeyValueStore* store = nullptr;
    RecordingAnalytics* analytics = nullptr;
    void SetUp() override {
        auto s = std::make_unique<MemoryKeyValueStore>();
        // Taken before the move hands ownership to the service; the pointer only observes and must
        // not outlive the engine.
        store = s.get();
        engine.GetService<StorageService>().SetStore(std::move(s));
        auto a = std::make_unique<RecordingAnalytics>();
        analytics = a.get();
        engine.GetService<AnalyticsHub>().SetService(std::move(a));
    }
};
}  // namespace

TEST_F(StorageFixture, WritesEveryFrameReachTheDiskAtMostOnceASecond) {
    for (int frame = 0; frame < 150; ++frame) {
        engine.GetService<StorageService>().Store().Set("counters", std::to_string(frame));
        engine.Step(1.0 / 60);
    }
    // 2.5 s of frames: the first change flushes at once, then once a second.
    EXPECT_GE(store->FlushCount(), 2u);
    EXPECT_LE(store->FlushCount(), 4u);
    EXPECT_EQ(analytics->FlushCount(), store->FlushCount()) << "the analytics log flushes with the store";
}

TEST_F(StorageFixture, PauseFocusLossAndQuitFlushAtOnce) {
    // No frame is stepped in this test, so the flushes seen here come from the signals and not
    // from the once-a-second rule.
    auto& kv = engine.GetService<StorageService>().Store();
    kv.Set("a", "1");
    engine.SendPause(true);
    EXPECT_EQ(store->Persisted().at("a"), "1");
    kv.Set("a", "2");
    engine.SendPause(false);
    EXPECT_EQ(store->Persisted().at("a"), "1") << "resuming does not flush";
    engine.SendFocus(false);
    EXPECT_EQ(store->Persisted().at("a"), "2");
    kv.Set("a", "3");
    engine.SendQuit();
    EXPECT_EQ(store->Persisted().at("a"), "3");
}
