// Sends the game's design events to the analytics service: progress events carry the total play time, and
// play-time milestones (each minute, each ten seconds, in total and in this run) are sent by the component
// itself. Its counters are kept in the key-value store under their own key, apart from the game's save.
#pragma once

#include "analytics/SerializableDateTime.h"
#include "analytics/TrackedDatas.h"

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Agrimo {

class StudioAnalytics : public platform::Component, public platform::GlobalInstance<StudioAnalytics> {
public:
    // The device's local date and time; injected so that tests choose the day.
    using LocalClock = std::function<SerializableDateTime()>;

    static constexpr std::string_view playerPrefKey = "Studio.TrackedDatas";

    StudioAnalytics() = default;
    explicit StudioAnalytics(LocalClock clock) : clock_(std::move(clock)) {}

    void TrackOnboarding(std::string_view stepName, int order);
    void TrackRequestCompleted(int index);
    void TrackFarmCompleted(int index);
    void TrackLandBought(std::string_view landName);
    void TrackUpgradeProgression(std::string_view type, int level);
    void TrackDesignEventWithPlaytime(std::string_view name);

    // Total play time in whole seconds, the value of progress events.
    double PlayTimeValue() const;

    // The live counters (they belong to this one instance for the whole run).
    TrackedDatas trackedDatas;
    SerializableDateTime lastDateConnectionOnStart;
    std::int32_t lastMaxPlayedInMinutes = 0;
    std::int32_t lastMaxPlayedIn10S = 0;
    std::int32_t lastMaxSessionPlayedInMinutes = 0;
    std::int32_t lastMaxSessionPlayedIn10S = 0;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override { ClearInstance(this); }

private:
    void LoadCounters();
    void Send(const std::string& name, double value);
    void SaveCounters();

    LocalClock clock_ = SerializableDateTime::LocalNow;
    bool registered_ = false;
};

}  // namespace Agrimo
