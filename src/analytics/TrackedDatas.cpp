/*
 * Converts the analytics counters to JSON text and back. ToJson feeds the fields to a writer one
 * by one, with nested records and the list handled by small callbacks, and FromJson mirrors it
 * with a reader that fills a default-built object. The two sides are tied together only by the key
 * strings, so a key renamed in one must be renamed in the other or that counter is no longer read
 * back.
 */
#include "analytics/TrackedDatas.h"

#include "platform/json/CounterJsonWriter.h"
#include "platform/json/Json.h"
#include "platform/json/JsonReader.h"

namespace Agrimo {

std::string TrackedDatas::ToJson() const {
    platform::CounterJsonWriter w;
    w.Field("timePlayed", timePlayed);
    w.Field("timeSessionPlayed", timeSessionPlayed);
    w.Record("lastDateConnection",
             [&](platform::CounterJsonWriter& r) { r.Field("longTimeTicks", lastDateConnection.longTimeTicks); });
    w.Field("totalDailySession", totalDailySession);
    w.List("li_StratProgression", li_StratProgression, [](platform::CounterJsonWriter& r, const StratProgression& s) {
        r.Field("stratLvl", s.stratLvl);
        r.Field("totalTimesCompleted", s.totalTimesCompleted);
    });
    w.Record("playerDatas", [&](platform::CounterJsonWriter& r) {
        r.Field("nbrOfDeaths", playerDatas.nbrOfDeaths);
        r.Field("lastTimeOfDeath", playerDatas.lastTimeOfDeath);
    });
    return w.ToString();
}

// Once the root is known to be an object a value is returned whatever its fields hold: "{}" gives
// an object, while "[1]" parses but gives nothing.
std::optional<TrackedDatas> TrackedDatas::FromJson(std::string_view text) {
    platform::ParseResult parsed = platform::ParseJson(text);
    // The failed parse is tested first because the second test dereferences parsed.value.
    if (!parsed || !parsed.value->is_object()) return std::nullopt;
    TrackedDatas d;
    platform::ReadErrors errors;
    platform::CounterJsonReader r(*parsed.value, errors);
    r.Read("timePlayed", d.timePlayed);
    r.Read("timeSessionPlayed", d.timeSessionPlayed);
    r.Read("lastDateConnection", d.lastDateConnection, [](platform::JsonReader& rr, SerializableDateTime& t) {
        rr.Read("longTimeTicks", t.longTimeTicks);
    });
    r.Read("totalDailySession", d.totalDailySession);
    r.Read("li_StratProgression", d.li_StratProgression, [](platform::JsonReader& rr, StratProgression& s) {
        rr.Read("stratLvl", s.stratLvl);
        rr.Read("totalTimesCompleted", s.totalTimesCompleted);
    });
    r.Read("playerDatas", d.playerDatas, [](platform::JsonReader& rr, PlayerDatas& p) {
        rr.Read("nbrOfDeaths", p.nbrOfDeaths);
        rr.Read("lastTimeOfDeath", p.lastTimeOfDeath);
    });
    return d;
}

}  // namespace Agrimo
