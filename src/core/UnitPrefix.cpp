#include "core/UnitPrefix.h"

#include <fmt/format.h>

#include <cmath>

namespace Agrimo {

namespace {

struct Row {
    std::int64_t upTo;  // last value of the row
    float divisor;
    bool oneDecimal;
    const char* suffix;
};

// Above 10^12 the rows are not aligned on thousands: "G" runs to 10000G, "T" is one decade, "P" starts at 0.1.
constexpr Row kRows[] = {
    {99'999, 1e3f, true, "k"},
    {999'999, 1e3f, false, "k"},
    {9'999'999, 1e6f, true, "M"},
    {999'999'999, 1e6f, false, "M"},
    {99'999'999'999, 1e9f, true, "G"},
    {9'999'999'999'999, 1e9f, false, "G"},
    {99'999'999'999'999, 1e12f, true, "T"},
    {9'999'999'999'999'999, 1e15f, true, "P"},
    {999'999'999'999'999'999, 1e15f, false, "P"},
};

std::string Format(float quotient, bool oneDecimal, const char* suffix) {
    // std::round rounds half away from zero, like the display format asks for.
    if (!oneDecimal) return fmt::format("{}{}", static_cast<std::int64_t>(std::round(double(quotient))), suffix);
    auto tenths = static_cast<std::int64_t>(std::round(double(quotient) * 10.0));
    if (tenths % 10 == 0) return fmt::format("{}{}", tenths / 10, suffix);
    return fmt::format("{}.{}{}", tenths / 10, tenths % 10, suffix);
}

}  // namespace

std::string UnitPrefix::SetMetricPrefix(std::int64_t value) {
    if (value < 1000) return fmt::format("{}", value);
    const float x = static_cast<float>(value);
    for (const Row& row : kRows) {
        if (value <= row.upTo) return Format(x / row.divisor, row.oneDecimal, row.suffix);
    }
    return Format(x / 1e18f, true, "E");
}

}  // namespace Agrimo
