// A date and time stored as 100-nanosecond ticks since midnight of 1 January of year 1, the form in which the
// analytics counters keep the last connection date. Calendar conversions use the proleptic Gregorian calendar.
#pragma once

#include <cstdint>

namespace Agrimo {

struct SerializableDateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;

    std::int64_t longTimeTicks = 0;

    // Month 1-12, day 1-31.
    static SerializableDateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                          int second = 0);
    // The current local date and time of the device.
    static SerializableDateTime LocalNow();

    int Year() const;
    int Month() const;
    int DayOfMonth() const;
};

}  // namespace Agrimo
