// The one seedable source of randomness of the engine, identical on every platform (its own generator and
// mappings, not the standard library's distributions). Tests can script the exact values of the next draws.
#pragma once

#include <cstdint>
#include <deque>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eedULL) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [min, max): the upper bound is excluded; min when max <= min.
    int Range(int min, int max);
    // Uniform in [0, 1].
    float Value();

    // The next draws return these values exactly, in order, whatever their range (a scripted int draw takes
    // the value truncated). Scripted values are used before the generator.
    void Script(std::initializer_list<double> values);
    void ClearScript() { script_.clear(); }
    std::size_t ScriptedLeft() const { return script_.size(); }

private:
    std::uint32_t Next();
    bool PopScripted(double& out);

    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
    std::deque<double> script_;
};

}  // namespace platform
