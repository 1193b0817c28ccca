/*
 * Checks what an Event does when its handlers change: from inside a handler while Raise runs, or
 * because the owner of a handler was destroyed.
 */
#include "platform/core/Engine.h"
#include "platform/events/Event.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

TEST(Event, SubscribeDuringRaiseIsCalledFromNextRaise) {
    Event<int> e;
    std::vector<int> calls;
    e.Subscribe([&](int v) {
        calls.push_back(v);
        // Only the value 1 subscribes, so the second Raise adds no further handler. The 100 marks
        // calls of the inner handler: 2 is logged as 102.
        if (v == 1) e.Subscribe([&](int w) { calls.push_back(100 + w); });
    });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 102}));
}

TEST(Event, UnsubscribeDuringRaiseSkipsTheRemovedHandler) {
    Event<> e;
    std::vector<char> calls;
    // Declared ahead of the first handler, which captures it by reference and reads the id
    // assigned later.
    SubscriptionId second = 0;
    SubscriptionId first = e.Subscribe([&] {
        calls.push_back('a');
        e.Unsubscribe(second);
        e.Unsubscribe(first);  // a handler may remove itself too
    });
    second = e.Subscribe([&] { calls.push_back('b'); });
    e.Subscribe([&] { calls.push_back('c'); });
    e.Raise();
    e.Raise();
    // The first Raise runs a, skips b and still reaches c; the second finds only c.
    EXPECT_EQ(calls, (std::vector<char>{'a', 'c', 'c'}));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(Event, HandlerBoundToDestroyedOwnerIsNotCalled) {
    Engine engine{std::make_unique<ManualClock>()};
    Event<float, int> e;
    int calls = 0;
    SceneObject& o = engine.CreateObject("listener");
    e.Subscribe(o, [&](float, int) { ++calls; });
    e.Raise(1.f, 2);
    o.Destroy();
    engine.Step(0.1);
    e.Raise(1.f, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.SubscriberCount(), 0u);
}
