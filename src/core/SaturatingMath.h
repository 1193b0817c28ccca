// Additions that stop at the type's limits instead of overflowing: money and stock counts come from long
// play and from saved data, and a wrapped count would turn a large stock negative.
#pragma once

#include <cstdint>
#include <limits>

namespace Agrimo {

template <class T>
constexpr T SaturatingAdd(T a, T b) {
    static_assert(std::numeric_limits<T>::is_signed, "signed counts only");
    if (b > 0 && a > std::numeric_limits<T>::max() - b) return std::numeric_limits<T>::max();
    if (b < 0 && a < std::numeric_limits<T>::min() - b) return std::numeric_limits<T>::min();
    return static_cast<T>(a + b);
}

}  // namespace Agrimo
