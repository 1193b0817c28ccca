/*
 * Checks the play-time and daily-session tracking by running the real component in an engine whose
 * clock, date and analytics service the test controls. A GameRun stands for one launch of the
 * game: it presets the store, adds the tracker and records the events sent. Restarts are played by
 * passing the text stored by one run to the next. The last test adds the component that turns play
 * events into design events and checks that it lets go when destroyed.
 */
#include "analytics/StudioAnalytics.h"

#include "analytics/DesignEventTracker.h"
#include "core/PlayEvents.h"

#include "platform/analytics/AnalyticsHub.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/storage/StorageService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

using namespace Agrimo;

namespace {

// One run of the game: an engine with its store preset to what the previous run left, and the tracker.
struct GameRun {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    // Points at the recorder after its ownership has passed to the engine's hub, so it is valid
    // only while this run's engine lives.
    platform::RecordingAnalytics* events = nullptr;
    StudioAnalytics* analytics = nullptr;

    // The order matters: the recorder and the stored text must be in place before the component is
    // added, since the counters are already loaded when this constructor returns (the restart test
    // reads them before any step).
    GameRun(const std::optional<std::string>& stored, SerializableDateTime today) {
        auto recording = std::make_unique<platform::RecordingAnalytics>();
        events = recording.get();
        engine.GetService<platform::AnalyticsHub>().SetService(std::move(recording));
        if (stored) Store().Set(StudioAnalytics::playerPrefKey, *stored);
        analytics = &engine.CreateObject("Analytics").AddComponent<StudioAnalytics>([today] { return today; });
    }

    platform::KeyValueStore& Store() { return engine.GetService<platform::StorageService>().Store(); }
    std::string StoredText() { return Store().Get(StudioAnalytics::playerPrefKey).value_or(""); }
    // Frames of dt seconds until `seconds` of game time have passed.
    void Play(float seconds, float dt = 0.1f) {
        // The small slack keeps a rounded sum that ends just short of the goal from adding a
        // frame. Play(10, 0.25) makes 40 steps.
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) engine.Step(dt);
    }
    bool Sent(const std::string& name) const {
        const auto names = events->Names();
        return std::count(names.begin(), names.end(), name) > 0;
    }
    std::size_t CountOf(const std::string& prefix) const {
        const auto names = events->Names();
        return static_cast<std::size_t>(std::count_if(names.begin(), names.end(), [&](const std::string& n) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. A prefix ending in "InSeconds:10" would therefore count "InSeconds:100" as
            // well.
            return n.rfind(prefix, 0) == 0;
        }));
    }
};

// The first two moments share a calendar day. The third comes just 10 hours after the second but
// on the next date, so a count based on 24 elapsed hours would fail the daily test.
const SerializableDateTime May3 = SerializableDateTime::FromCivil(2024, 5, 3, 9, 30);
const SerializableDateTime May3Evening = SerializableDateTime::FromCivil(2024, 5, 3, 22, 0);
const SerializableDateTime May4 = SerializableDateTime::FromCivil(2024, 5, 4, 8, 0);

}  // namespace

TEST(SerializableDateTime, TicksMatchTheCalendar) {
    EXPECT_EQ(SerializableDateTime::FromCivil(1, 1, 1).longTimeTicks, 0);
    // 1970-01-01 is 719162 days after 0001-01-01.
    EXPECT_EQ(SerializableDateTime::FromCivil(1970, 1, 1).longTimeTicks, 719162LL * SerializableDateTime::TicksPerDay);
    const auto leap = SerializableDateTime::FromCivil(2024, 2, 29, 23, 59, 59);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.DayOfMonth(), 29);
    // 2024 is a leap year, so one second after 23:59:59 on 29 February the day becomes 1, not 30.
    EXPECT_EQ(SerializableDateTime{leap.longTimeTicks + SerializableDateTime::TicksPerSecond}.DayOfMonth(), 1);
}

TEST(StudioAnalytics, FirstStartSendsZeroDailySessionsAndStoresDefaults) {
    GameRun run(std::nullopt, May3);
    // A step of zero length lets the component start without adding play time, which is why both
    // stored times are 0.0 below.
    run.engine.Step(0.f);
    ASSERT_FALSE(run.events->Events().empty());
    EXPECT_EQ(run.events->Events().front(), (platform::DesignEvent{"Miscellaneous:DailySessions:0", 0.0}));
    // Compared as exact text, so renaming, reordering or reformatting a stored field fails here.
    EXPECT_EQ(run.StoredText(),
              "{\"timePlayed\":0.0,\"timeSessionPlayed\":0.0,\"lastDateConnection\":{\"longTimeTicks\":" +
                  std::to_string(May3.longTimeTicks) +
                  "},\"totalDailySession\":0,\"li_StratProgression\":[],\"playerDatas\":{\"nbrOfDeaths\":0,"
                  "\"lastTimeOfDeath\":0.0}}");
}

TEST(StudioAnalytics, DailySessionCountsRunsOfTheSameDay) {
    std::string text;
    {
        GameRun first(std::nullopt, May3);
        first.engine.Step(0.5f);
        text = first.StoredText();
    }
    {
        GameRun second(text, May3Evening);
        second.engine.Step(0.5f);
        EXPECT_EQ(second.analytics->trackedDatas.totalDailySession, 1);
        // The date found in the store is kept apart from the current one: this still holds the
        // morning run's ticks, while trackedDatas.lastDateConnection moves on to today, as the
        // next-day run shows.
        EXPECT_EQ(second.analytics->lastDateConnectionOnStart.longTimeTicks, May3.longTimeTicks);
        EXPECT_TRUE(second.Sent("Miscellaneous:DailySessions:1"));
        text = second.StoredText();
    }
    GameRun nextDay(text, May4);
    nextDay.engine.Step(0.5f);
    // A new date puts the count back to 0 instead of raising it to 2.
    EXPECT_EQ(nextDay.analytics->trackedDatas.totalDailySession, 0);
    EXPECT_TRUE(nextDay.Sent("Miscellaneous:DailySessions:0"));
    EXPECT_EQ(nextDay.analytics->trackedDatas.lastDateConnection.longTimeTicks, May4.longTimeTicks);
}

TEST(StudioAnalytics, MinuteMilestoneIsSentOnTheFrameThatCrossesIt) {
    GameRun run(std::nullopt, May3);
    // Stops just short of the minute, so the last ten-second mark passed is 50.
    run.Play(59.9f);
    EXPECT_EQ(run.CountOf("Playtime:TimePlayed:InMinutes:"), 0u);
    EXPECT_TRUE(run.Sent("Playtime:TimePlayed:InSeconds:50"));
    EXPECT_FALSE(run.Sent("Playtime:TimePlayed:InSeconds:60"));
    run.events->Clear();
    // Goes from about 59.9 to 60.1 s, crossing the minute and the sixth ten-second mark in one
    // frame, for the total and for this run alike. The recorder was cleared just before, so the
    // list holds this frame's events alone, in sending order.
    run.engine.Step(0.2f);
    const auto names = run.events->Names();
    EXPECT_EQ(names, (std::vector<std::string>{"Playtime:TimePlayed:InMinutes:1", "Playtime:TimePlayed:InSeconds:60",
                                               "Playtime:TimeSessionPlayed:InMinutes:1",
                                               "Playtime:TimeSessionPlayed:InSeconds:60"}));
}

TEST(StudioAnalytics, RestartKeepsTotalMilestonesAndRestartsRunMilestones) {
    std::string text;
    {
        GameRun first(std::nullopt, May3);
        // Steps of 0.25 add up without rounding error, so the stored total is 125 s. That passes 2
        // whole minutes and the 12 marks from 10 to 120.
        first.Play(125.f, 0.25f);
        EXPECT_EQ(first.CountOf("Playtime:TimePlayed:InMinutes:"), 2u);
        EXPECT_EQ(first.CountOf("Playtime:TimePlayed:InSeconds:"), 12u);
        text = first.StoredText();
    }
    GameRun second(text, May3Evening);
    EXPECT_FLOAT_EQ(second.analytics->trackedDatas.timePlayed, 125.f);
    // The total goes from 125 to 135 s and passes 130; 120 belongs to the earlier run and must not
    // be sent again. The run's own time starts from 0 and reaches its first mark at 10.
    second.Play(10.f, 0.25f);
    EXPECT_EQ(second.CountOf("Playtime:TimePlayed:InMinutes:"), 0u);
    EXPECT_TRUE(second.Sent("Playtime:TimePlayed:InSeconds:130"));
    EXPECT_FALSE(second.Sent("Playtime:TimePlayed:InSeconds:120"));
    EXPECT_TRUE(second.Sent("Playtime:TimeSessionPlayed:InSeconds:10"));
    EXPECT_FLOAT_EQ(second.analytics->trackedDatas.timeSessionPlayed, 10.f);
}

TEST(StudioAnalytics, ProgressEventsCarryWholeSecondsOfPlay) {
    GameRun run(std::nullopt, May3);
    run.analytics->trackedDatas.timePlayed = 95.7f;
    // These match what 95.7 s has already passed: 1 whole minute and 9 tens of seconds.
    run.analytics->lastMaxPlayedInMinutes = 1;
    run.analytics->lastMaxPlayedIn10S = 9;
    run.events->Clear();
    StudioAnalytics& a = *run.analytics;
    a.TrackOnboarding("DragLand", 2);
    // Negative and zero numbers go into the event name as they are.
    a.TrackRequestCompleted(-3);
    a.TrackFarmCompleted(0);
    a.TrackLandBought("Wheat");
    a.TrackUpgradeProgression("Honey", 4);
    a.TrackDesignEventWithPlaytime("Level:2_Completed");
    // The value is the total play time cut to whole seconds, not rounded: 95.7 becomes 95.
    const std::vector<platform::DesignEvent> expected{
        {"Onboarding:2_DragLand", 95.0},  {"Request:-3_Completed", 95.0}, {"Farm:0_Completed", 95.0},
        {"Land:Wheat_Bought", 95.0},      {"Upgrade:Honey:lvl_4", 95.0},  {"Level:2_Completed", 95.0}};
    EXPECT_EQ(run.events->Events(), expected);
}

TEST(StudioAnalytics, UnreadableOrBlankCountersStartAfresh) {
    struct Case {
        const char* stored;
        bool warns;
    };
    // Blank text counts as no save and stays silent. Broken JSON, or valid JSON that is an array
    // instead of an object, gives one warning.
    for (const Case& c : {Case{"", false}, Case{"   \n", false}, Case{"{broken", true}, Case{"[1,2]", true}}) {
        SCOPED_TRACE(c.stored);
        // Created before the run, because the warning may come while the component is being added.
        platform::LogCapture log;
        GameRun run(std::string(c.stored), May3);
        run.engine.Step(0.25f);
        EXPECT_FLOAT_EQ(run.analytics->trackedDatas.timePlayed, 0.25f);
        EXPECT_TRUE(run.Sent("Miscellaneous:DailySessions:0"));
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), c.warns ? 1u : 0u);
        // What was unreadable has been replaced by text that loads again.
        EXPECT_TRUE(TrackedDatas::FromJson(run.StoredText()).has_value());
    }
}

TEST(StudioAnalytics, SecondInstanceRemovesItself) {
    GameRun run(std::nullopt, May3);
    auto& extra = run.engine.CreateObject("Extra").AddComponent<StudioAnalytics>([] { return May3; });
    (void)extra;
    run.Play(10.f);
    EXPECT_EQ(StudioAnalytics::Instance(), run.analytics);
    // One event where two active trackers would have sent two: the extra instance added nothing.
    EXPECT_EQ(run.CountOf("Miscellaneous:DailySessions:"), 1u);
    EXPECT_EQ(run.CountOf("Playtime:TimePlayed:InSeconds:10"), 1u);
}

TEST(DesignEventTracker, EachMomentOfPlayBecomesItsDesignEventUntilTheTrackerIsGone) {
    GameRun run(std::nullopt, May3);
    auto& events = run.engine.CreateObject("PlayEvents").AddComponent<PlayEvents>();
    auto& tracker = run.engine.CreateObject("Tracking").AddComponent<DesignEventTracker>();
    run.analytics->trackedDatas.timePlayed = 40.f;
    run.events->Clear();
    // Raised once with the tracker alive and once after it is gone, so the same calls prove both
    // halves.
    auto raiseAll = [] {
        PlayEvents::Raise(&PlayEvents::LevelCompleted, 3);
        PlayEvents::Raise(&PlayEvents::UpgradeBought, Type::Honey, 2);
        PlayEvents::Raise(&PlayEvents::RequestClaimed, 5);
        PlayEvents::Raise(&PlayEvents::LandBought, std::string("WheatLand"));
        PlayEvents::Raise(&PlayEvents::ExpansionOpened, std::string("Expansion_North"));
        PlayEvents::Raise(&PlayEvents::FarmCompleted, 1);
    };
    raiseAll();
    EXPECT_EQ(run.events->Names(),
              (std::vector<std::string>{"Level:3_Completed", "Upgrade:Honey:lvl_2", "Request:5_Completed",
                                        "Land:WheatLand_Bought", "Expansion:Expansion_North", "Farm:1_Completed"}));

    run.engine.Destroy(tracker);
    // Gives the destruction a frame to take effect without adding play time; the recorder is
    // cleared afterwards so that only the second round counts.
    run.engine.Step(0.f);
    run.events->Clear();
    raiseAll();
    EXPECT_TRUE(run.events->Names().empty());
    // Counts cannot be negative, so a sum of 0 means both are 0: the tracker has unsubscribed and
    // does not merely ignore the calls.
    EXPECT_EQ(events.LevelCompleted.SubscriberCount() + events.FarmCompleted.SubscriberCount(), 0u);
}
