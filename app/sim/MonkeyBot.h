// Random touches anywhere on the screen, reproducible from the seed: taps, long presses, drags (also out of
// the bottom bar), pinches and pauses, like a child handed the phone.
#pragma once

#include "sim/SimBot.h"

#include <random>

namespace Agrimo::Sim {

class MonkeyBot final : public SimBot {
public:
    explicit MonkeyBot(std::uint64_t seed) : random_(seed) {}
    void Update(SimContext& context) override;

private:
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random_); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    glm::vec2 AnyPoint(const glm::vec2& size) { return {Uniform(0.f, size.x), Uniform(0.f, size.y)}; }

    std::mt19937_64 random_;
};

}  // namespace Agrimo::Sim
