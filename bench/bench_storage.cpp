// Key-value store: Set + Flush of a 1 MB value into a real SQLite file (in a temporary folder).
#include "platform/storage/SqliteKeyValueStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void BM_SqliteSetAndFlush1MB(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "agrimo-bench-storage-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    {
        platform::SqliteKeyValueStore store(dir / platform::SqliteKeyValueStore::kFileName);
        // Two values that differ: setting a key to the value it has is not a change and would flush nothing.
        const std::string values[2] = {std::string(1 << 20, 'a'), std::string(1 << 20, 'b')};
        std::size_t i = 0;
        for (auto _ : state) {
            store.Set("Studio.Save", values[i++ % 2]);
            benchmark::DoNotOptimize(store.Flush());
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK(BM_SqliteSetAndFlush1MB)->Unit(benchmark::kMillisecond);

}  // namespace
