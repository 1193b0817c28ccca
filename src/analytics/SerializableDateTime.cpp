/*
 * Converts between calendar dates and tick counts by way of whole days, using integer arithmetic
 * only. Building a date goes from civil fields to days since 1970, then to days since year 1, then
 * to ticks; the getters take the same path backwards on each call, as only the ticks are stored.
 */
#include "analytics/SerializableDateTime.h"

#include <ctime>

namespace Agrimo {

namespace {

// Days between 1970-01-01 and 0001-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t UnixEpochDays = 719'162;

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm, public domain).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    // For 1 January 1970 this gives year 1969, day 306 of a year starting in March, and a final
    // result of 0.
    y -= m <= 2;
    // Integer division rounds towards zero, so negative years are shifted first: -1 becomes -400 /
    // 400 = -1 and not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Yields the days before the month, counted from March: 0 for March, 31 for April.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before dividing by 365. For the last day of an era,
    // 146096, they leave 145999 and so year 399; without them the result would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the March start: January and February belong to the next calendar year.
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

Civil CivilOf(std::int64_t ticks) {
    std::int64_t days = ticks / SerializableDateTime::TicksPerDay;
    // Rounds down for times before year 1: tick -1 divides to day 0 but lies in day -1.
    if (ticks % SerializableDateTime::TicksPerDay < 0) --days;
    return CivilFromDays(days - UnixEpochDays);
}

}  // namespace

// The fields are not checked. An hour of 24 simply adds a full day's seconds and lands on the next
// date.
SerializableDateTime SerializableDateTime::FromCivil(int year, int month, int day, int hour, int minute,
                                                     int second) {
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + UnixEpochDays;
    const std::int64_t seconds = std::int64_t(hour) * 3600 + std::int64_t(minute) * 60 + second;
    return {days * TicksPerDay + seconds * TicksPerSecond};
}

SerializableDateTime SerializableDateTime::LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // std::tm counts years from 1900 and months from 0.
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec);
}

int SerializableDateTime::Year() const { return static_cast<int>(CivilOf(longTimeTicks).year); }
int SerializableDateTime::Month() const { return static_cast<int>(CivilOf(longTimeTicks).month); }
int SerializableDateTime::DayOfMonth() const { return static_cast<int>(CivilOf(longTimeTicks).day); }

}  // namespace Agrimo
