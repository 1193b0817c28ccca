// Pushes the benchmark's data out of the processor caches (and its pages out of the address translation
// caches) by walking a buffer larger than the last-level cache, so that a measured step starts cold at any
// input size: the same conditions for a small scene as for one that never fits in the caches.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace BenchCaches {

inline void Evict() {
    constexpr std::size_t kBytes = std::size_t{128} << 20;  // four times the largest last-level cache seen here
    static std::vector<unsigned char> buffer(kBytes, 1);
    unsigned sum = 0;
    for (std::size_t i = 0; i < buffer.size(); i += 64) {
        buffer[i] = static_cast<unsigned char>(buffer[i] + 1);
        sum += buffer[i];
    }
    benchmark::DoNotOptimize(sum);
}

}  // namespace BenchCaches
