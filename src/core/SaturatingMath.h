// Arithmetic that stops at the type's limits instead of overflowing: money, stock counts and experience come
// from long play, from saved data and from authored data, and a wrapped value would turn a large stock
// negative (or, for signed integers, be undefined behaviour).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Agrimo {

template <class T>
constexpr T SaturatingAdd(T a, T b) {
    static_assert(std::numeric_limits<T>::is_signed, "signed counts only");
    if (b > 0 && a > std::numeric_limits<T>::max() - b) return std::numeric_limits<T>::max();
    if (b < 0 && a < std::numeric_limits<T>::min() - b) return std::numeric_limits<T>::min();
    return static_cast<T>(a + b);
}

template <class T>
constexpr T SaturatingSub(T a, T b) {
    static_assert(std::numeric_limits<T>::is_signed, "signed counts only");
    if (b < 0 && a > std::numeric_limits<T>::max() + b) return std::numeric_limits<T>::max();
    if (b > 0 && a < std::numeric_limits<T>::min() + b) return std::numeric_limits<T>::min();
    return static_cast<T>(a - b);
}

template <class T>
constexpr T SaturatingMul(T a, T b) {
    static_assert(std::numeric_limits<T>::is_signed, "signed counts only");
    T out{};
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

// The integer nearest to `value` (ties to even under the default rounding mode), held to T's range; NaN
// gives 0. A plain cast of a float outside the range is undefined.
template <class T, class F>
T SaturatingRound(F value) {
    static_assert(std::is_integral_v<T> && std::is_floating_point_v<F>);
    if (std::isnan(value)) return 0;
    const double r = std::nearbyint(static_cast<double>(value));
    if (r >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (r <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return static_cast<T>(r);
}

}  // namespace Agrimo
