/*
 * Draws uniform numbers from a seeded PCG32 generator, or hands out the values queued by Script.
 * The draws ask PopScripted first and reach Next only when the queue is empty, so a scripted draw
 * leaves the generator's state alone. Seed restarts the generator but keeps the queue.
 */
#include "platform/random/Random.h"

namespace platform {

// PCG32 (XSH RR): small, fast and the same sequence everywhere.
void Random::Seed(std::uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
}

std::uint32_t Random::Next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by rot; the & 31 turns a left shift of 32, undefined when rot is 0, into a
    // shift of 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

bool Random::PopScripted(double& out) {
    if (script_.empty()) return false;
    out = script_.front();
    script_.pop_front();
    return true;
}

void Random::Script(std::initializer_list<double> values) { script_.insert(script_.end(), values); }

float Random::Value() {
    double s;
    if (PopScripted(s)) return static_cast<float>(s);
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
    double s;
    if (PopScripted(s)) return static_cast<float>(s);
    float u = static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1u);
    float v = min + (max - min) * u;
    // Guard against rounding past the bounds.
    if (min <= max) return v < min ? min : (v > max ? max : v);
    return v < max ? max : (v > min ? min : v);
}

int Random::Range(int min, int max) {
    double s;
    if (PopScripted(s)) return static_cast<int>(s);
    if (max <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift, with rejection to stay unbiased.
    std::uint64_t m = static_cast<std::uint64_t>(Next()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, the number of low halves to reject. For span 3 it is 1, so only a
        // low half of 0 is drawn again.
        auto threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Next()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    // The high half lies in 0 to span - 1: Range(3, 7) with a draw of 0x80000000 gives 3 + 2 = 5.
    return static_cast<int>(min + static_cast<std::int64_t>(m >> 32));
}

}  // namespace platform
