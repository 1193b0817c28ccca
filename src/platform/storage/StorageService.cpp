/*
 * Drives the current store from a frame hook and three engine events. The handlers capture this
 * and look up store_ on each call, so they follow a store replaced by SetStore. The destructor
 * detaches them before the last flush.
 */
#include "platform/storage/StorageService.h"

#include "platform/storage/MemoryKeyValueStore.h"

namespace platform {

StorageService::StorageService(Engine& engine)
    : engine_(engine), store_(std::make_unique<MemoryKeyValueStore>()) {
    hook_ = engine.AddFrameHook(FramePhase::EndOfFrame, [this] {
        // A flush shows as pending changes that are gone after the tick; a failed one leaves them
        // pending and raises nothing.
        bool pending = store_->HasPendingChanges();
        store_->Tick(engine_.GetTime().RealTimeSinceStartup());
        if (pending && !store_->HasPendingChanges()) Flushed.Raise();
    });
    pausedSub_ = engine.ApplicationPaused.Subscribe([this](bool paused) {
        if (paused) FlushNow();
    });
    focusSub_ = engine.ApplicationFocusChanged.Subscribe([this](bool focused) {
        if (!focused) FlushNow();
    });
    quitSub_ = engine.ApplicationQuitting.Subscribe([this] { FlushNow(); });
}

StorageService::~StorageService() {
    engine_.RemoveFrameHook(hook_);
    engine_.ApplicationPaused.Unsubscribe(pausedSub_);
    engine_.ApplicationFocusChanged.Unsubscribe(focusSub_);
    engine_.ApplicationQuitting.Unsubscribe(quitSub_);
    if (store_) store_->Flush();
}

void StorageService::SetStore(std::unique_ptr<KeyValueStore> store) {
    // Ignoring null keeps store_ valid for Store() and the handlers.
    if (!store) return;
    if (store_) store_->Flush();
    store_ = std::move(store);
}

void StorageService::FlushNow() {
    store_->Flush();
    Flushed.Raise();
}

}  // namespace platform
