// ordered_json: dump and parse of a document of about 1 MB, shaped like a large save container.
#include "platform/json/Json.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds 60 farms of 200 objects, 12000 in all, from loop counters alone, so both benchmarks work
// on identical content. Strings, fractions, integers and booleans are mixed: object 3 has x 4.5, z
// -0.75, rotation 3 and placed false.
platform::Json MakeDocument() {
    platform::Json farms = platform::Json::array();
    for (int farm = 0; farm < 60; ++farm) {
        platform::Json objects = platform::Json::array();
        for (int i = 0; i < 200; ++i) {
            objects.push_back({{"id", "Diorama_" + std::to_string(i % 7)},
                               {"position", {{"x", i * 1.5}, {"y", 0.0}, {"z", -i * 0.25}}},
                               {"rotation", i % 4},
                               {"placed", i % 3 != 0}});
        }
        farms.push_back({{"money", 50 + farm * 1000003LL}, {"gridData", {{"GridObjectDatas", objects}}}});
    }
    // The doubled braces matter: a list of key and value pairs becomes an object, whereas a single
    // {"farmsData", farms} would become a two-element array.
    return {{"appVersion", "0.4"}, {"isFirstLaunch", false}, {"progression", {{"farmsData", farms}}}};
}

void BM_JsonDump1MB(benchmark::State& state) {
    const platform::Json document = MakeDocument();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The string is created and destroyed inside the loop, so its allocation and release are
        // timed too.
        std::string text = platform::DumpJson(document);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_JsonDump1MB)->Unit(benchmark::kMillisecond);

void BM_JsonParse1MB(benchmark::State& state) {
    // Dumped once outside the loop, so only parsing and the release of each parsed result are
    // timed.
    const std::string text = platform::DumpJson(MakeDocument());
    for (auto _ : state) {
        platform::ParseResult parsed = platform::ParseJson(text);
        benchmark::DoNotOptimize(parsed.value);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParse1MB)->Unit(benchmark::kMillisecond);

}  // namespace
