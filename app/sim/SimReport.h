// What a simulated run shows: watched after every frame (first times of levels and farms, a time series of
// level and money) and, at the end, the state of the save written out as one JSON object.
#pragma once

#include "sim/SimAnalytics.h"

#include <nlohmann/json.hpp>

#include <map>
#include <vector>

namespace Agrimo::Sim {

class SimReport {
public:
    explicit SimReport(double timelineStep) : timelineStep_(timelineStep) {}

    // After each frame, with the run's game seconds.
    void Observe(double gameSeconds);
    // The whole report; `events` are this run's design events.
    nlohmann::ordered_json Build(const std::vector<SimAnalytics::Event>& events, double gameSeconds,
                                 long long frames, double wallSeconds) const;

private:
    struct Sample {
        double t;
        int farm;
        int level;
        std::int64_t money;
    };
    double timelineStep_;
    double nextSample_ = 0.0;
    std::map<int, double> levelReachedAt_;
    std::map<int, double> farmReachedAt_;
    std::vector<Sample> timeline_;
};

}  // namespace Agrimo::Sim
