// Puts the application's key-value store into the frame loop: the store's once-a-second flush runs at the
// end of each frame, and it flushes at once when the application pauses, loses focus or quits (after the
// components have saved). Until a backend installs a persistent store, a memory store is used.
#pragma once

#include "platform/core/Engine.h"
#include "platform/events/Event.h"
#include "platform/storage/KeyValueStore.h"

#include <memory>

namespace platform {

class StorageService final : public Service {
public:
    explicit StorageService(Engine& engine);
    ~StorageService() override;

    KeyValueStore& Store() { return *store_; }
    // Replaces the store; the old one is flushed and dropped.
    void SetStore(std::unique_ptr<KeyValueStore> store);
    void FlushNow();

    // Raised after every flush, so buffered sinks (the analytics log) write at the same moments.
    Event<> Flushed;

private:
    Engine& engine_;
    std::unique_ptr<KeyValueStore> store_;
    Engine::HookId hook_;
    SubscriptionId pausedSub_, focusSub_, quitSub_;
};

}  // namespace platform
