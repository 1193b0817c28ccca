// The analytics counters kept between runs: total and per-run play time, the last start's date and the number
// of runs started on the same day. Written as compact JSON with the fields in declaration order.
#pragma once

#include "analytics/SerializableDateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Agrimo {

struct StratProgression {
    std::int32_t stratLvl = 0;
    std::int32_t totalTimesCompleted = 0;
};

struct PlayerDatas {
    std::int32_t nbrOfDeaths = 0;
    float lastTimeOfDeath = 0.f;
};

struct TrackedDatas {
    float timePlayed = 0.f;
    float timeSessionPlayed = 0.f;
    SerializableDateTime lastDateConnection;
    std::int32_t totalDailySession = 0;
    // Stored for the format's sake; the game fills neither.
    std::vector<StratProgression> li_StratProgression;
    PlayerDatas playerDatas;

    std::string ToJson() const;
    // Nothing when the text is not a JSON object. Fields of the wrong type keep their defaults.
    static std::optional<TrackedDatas> FromJson(std::string_view text);
};

}  // namespace Agrimo
