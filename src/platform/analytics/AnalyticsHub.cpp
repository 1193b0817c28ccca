/*
 * Owns one analytics service, in-memory at first, and passes the store's flushes on to it.
 */
#include "platform/analytics/AnalyticsHub.h"

#include "platform/analytics/RecordingAnalytics.h"
#include "platform/storage/StorageService.h"

namespace platform {

AnalyticsHub::AnalyticsHub(Engine& engine) : engine_(engine), service_(std::make_unique<RecordingAnalytics>()) {
    // Looks up service_ at each flush, so a replacement is served by the same subscription.
    flushedSub_ = engine.GetService<StorageService>().Flushed.Subscribe([this] { service_->Flush(); });
}

AnalyticsHub::~AnalyticsHub() {
    // The storage service may already be gone when the engine shuts down.
    if (auto* storage = engine_.FindService<StorageService>()) storage->Flushed.Unsubscribe(flushedSub_);
    if (service_) service_->Flush();
}

void AnalyticsHub::SetService(std::unique_ptr<AnalyticsService> service) {
    if (!service) return;
    // The outgoing service hands on its events before it is destroyed.
    service_->Flush();
    service_ = std::move(service);
}

}  // namespace platform
