// Holds the application's analytics service and flushes it whenever the key-value store flushes. Until a
// backend installs a sink, events are kept in memory (RecordingAnalytics).
#pragma once

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Engine.h"

#include <memory>

namespace platform {

class AnalyticsHub final : public Service {
public:
    explicit AnalyticsHub(Engine& engine);
    ~AnalyticsHub() override;

    AnalyticsService& Service() { return *service_; }
    void SetService(std::unique_ptr<AnalyticsService> service);

private:
    Engine& engine_;
    std::unique_ptr<AnalyticsService> service_;
    SubscriptionId flushedSub_;
};

}  // namespace platform
