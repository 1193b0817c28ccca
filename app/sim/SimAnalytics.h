// The simulator's analytics service: design events go to the analytics log of the data folder as in the
// game, and are also kept with the game time of the run, so the report can count them and attribute them to
// the farm being played.
#pragma once

#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/JsonlAnalyticsSink.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Agrimo::Sim {

class SimAnalytics final : public platform::AnalyticsService {
public:
    struct Event {
        std::string name;
        double value;
        double gameSeconds;
        int farm;
    };
    // `now` gives the run's game seconds and the farm being played when an event is recorded.
    SimAnalytics(const std::filesystem::path& dataDir, std::function<double()> now, std::function<int()> farm);

    void RecordDesignEvent(std::string_view name, double value) override;
    void Flush() override { sink_.Flush(); }
    const std::vector<Event>& Events() const { return events_; }

private:
    platform::JsonlAnalyticsSink sink_;
    std::function<double()> now_;
    std::function<int()> farm_;
    std::vector<Event> events_;
};

}  // namespace Agrimo::Sim
