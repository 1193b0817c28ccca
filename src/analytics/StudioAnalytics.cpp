/*
 * Loads the stored counters at creation, adds each frame's time to the total and session play
 * time, and sends an event when either passes a new minute or ten-second mark. The counters are
 * handed to the store again every frame. The Track methods only build an event name and, like the
 * milestones, go out through Send; they add the total play time as the value, while milestones and
 * the daily session count send 0.
 */
#include "analytics/StudioAnalytics.h"

#include "platform/analytics/AnalyticsHub.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/StorageService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Agrimo {

namespace {

bool IsBlank(std::string_view text) {
    // Empty text counts as blank too, since all_of is true for an empty range. The unsigned char
    // parameter matters: std::isspace is undefined for negative char values.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::int32_t WholeMinutes(float seconds) { return static_cast<std::int32_t>(std::floor(seconds / 60.f)); }
std::int32_t WholeTens(float seconds) { return static_cast<std::int32_t>(std::floor(seconds / 10.f)); }

}  // namespace

void StudioAnalytics::OnCreate() {
    // The duplicate returns before registered_ is set, so its OnStart and OnUpdate do nothing, and
    // it neither sends events nor writes over the first one's counters.
    if (auto* other = Instance(); other && other != this) {
        // One tracker per run: a second one (a scene built twice) removes itself.
        Destroy();
        return;
    }
    SetInstance(this);
    registered_ = true;
    LoadCounters();
}

void StudioAnalytics::LoadCounters() {
    const std::optional<std::string> stored =
        GetEngine().GetService<platform::StorageService>().Store().Get(playerPrefKey);
    // Read once, so the comparison below and the stored connection date use the same moment. An
    // empty clock falls back to the device's time.
    const SerializableDateTime now = clock_ ? clock_() : SerializableDateTime::LocalNow();
    std::optional<TrackedDatas> loaded;
    // Missing or blank text is a normal first run and starts new counters silently; only text that
    // fails to parse is worth a warning.
    if (stored && !IsBlank(*stored)) {
        loaded = TrackedDatas::FromJson(*stored);
        if (!loaded) platform::Log::Warning("analytics counters under {} are unreadable; starting new ones", playerPrefKey);
    }
    if (loaded) {
        trackedDatas = *loaded;
        trackedDatas.timeSessionPlayed = 0.f;
        // Has to be copied before lastDateConnection is overwritten with the current date further
        // down; the session count is decided from this earlier date.
        lastDateConnectionOnStart = trackedDatas.lastDateConnection;
        trackedDatas.totalDailySession = lastDateConnectionOnStart.DayOfMonth() == now.DayOfMonth()
                                             ? trackedDatas.totalDailySession + 1
                                             : 0;
    } else {
        trackedDatas = TrackedDatas{};
    }
    trackedDatas.lastDateConnection = now;
    // The total marks start at what was already played, so old milestones are not sent again. With
    // 125 seconds stored they are 2 minutes and 12 tens, and the next events come at 130 and 180
    // seconds.
    lastMaxPlayedInMinutes = WholeMinutes(trackedDatas.timePlayed);
    lastMaxPlayedIn10S = WholeTens(trackedDatas.timePlayed);
    lastMaxSessionPlayedInMinutes = 0;
    lastMaxSessionPlayedIn10S = 0;
}

void StudioAnalytics::OnStart() {
    if (!registered_) return;
    Send(fmt::format("Miscellaneous:DailySessions:{}", trackedDatas.totalDailySession), 0.0);
}

void StudioAnalytics::OnUpdate() {
    if (!registered_) return;
    const float dt = GetEngine().GetTime().DeltaTime();
    // The marks are taken by reference because they must outlive the frame. Only the latest mark
    // reached is sent: a frame that jumps from 9 to 31 seconds sends InSeconds:30 and skips 10 and
    // 20.
    auto milestones = [this](float played, std::int32_t& minutes, std::int32_t& tens, const char* which) {
        if (const std::int32_t m = WholeMinutes(played); m > minutes) {
            Send(fmt::format("Playtime:{}:InMinutes:{}", which, m), 0.0);
            minutes = m;
        }
        if (const std::int32_t t = WholeTens(played); t > tens) {
            // Widened before multiplying, so that a large count of tens cannot overflow 32 bits.
            Send(fmt::format("Playtime:{}:InSeconds:{}", which, std::int64_t(t) * 10), 0.0);
            tens = t;
        }
    };
    // Time is added before the check, so a milestone goes out in the very frame that reaches it.
    trackedDatas.timePlayed += dt;
    milestones(trackedDatas.timePlayed, lastMaxPlayedInMinutes, lastMaxPlayedIn10S, "TimePlayed");
    trackedDatas.timeSessionPlayed += dt;
    milestones(trackedDatas.timeSessionPlayed, lastMaxSessionPlayedInMinutes, lastMaxSessionPlayedIn10S,
               "TimeSessionPlayed");
    // The store buffers this in memory and flushes at most once a second.
    SaveCounters();
}

void StudioAnalytics::SaveCounters() {
    // A copy of this frame's counters, turned into text only when the store wants it (a flush at most once a
    // second, or a read): what is stored is what writing every frame would store.
    GetEngine().GetService<platform::StorageService>().Store().SetLater(
        playerPrefKey, [counters = trackedDatas] { return counters.ToJson(); });
}

// Rounded down: 125.9 seconds played is sent as 125.
double StudioAnalytics::PlayTimeValue() const { return std::floor(static_cast<double>(trackedDatas.timePlayed)); }

// The service is fetched from the hub at each call and not kept, so events go to whichever one the
// hub returns at that moment.
void StudioAnalytics::Send(const std::string& name, double value) {
    GetEngine().GetService<platform::AnalyticsHub>().Service().RecordDesignEvent(name, value);
}

void StudioAnalytics::TrackOnboarding(std::string_view stepName, int order) {
    Send(fmt::format("Onboarding:{}_{}", order, stepName), PlayTimeValue());
}

void StudioAnalytics::TrackRequestCompleted(int index) {
    Send(fmt::format("Request:{}_Completed", index), PlayTimeValue());
}

void StudioAnalytics::TrackFarmCompleted(int index) { Send(fmt::format("Farm:{}_Completed", index), PlayTimeValue()); }

void StudioAnalytics::TrackLandBought(std::string_view landName) {
    Send(fmt::format("Land:{}_Bought", landName), PlayTimeValue());
}

void StudioAnalytics::TrackUpgradeProgression(std::string_view type, int level) {
    Send(fmt::format("Upgrade:{}:lvl_{}", type, level), PlayTimeValue());
}

void StudioAnalytics::TrackDesignEventWithPlaytime(std::string_view name) { Send(std::string(name), PlayTimeValue()); }

}  // namespace Agrimo
