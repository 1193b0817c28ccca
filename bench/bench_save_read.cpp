// // Reading stored saves, sound and hostile: the reader alone (text to container, with the content's limits)
// and the game's whole start over the same text (scene built from the game's own templates, the farm loaded
// and its pieces registered). A hostile save must cost about what a sound one of the same farm does, since
// at most one grid record per tile survives the reader.
#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "core/Farm.h"
#include "core/SaveContainer.h"
#include "core/SaveManager.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Loaded on the first call and kept for the rest of the process, so both benchmarks share one
// copy. A failed load throws out of the initialiser, which leaves the static unset, and the next
// call tries again.
const Agrimo::GameContent& Content() {
    static const Agrimo::GameContent content = [] {
        auto r = Agrimo::ContentLoader::Load(AGRIMO_DATA_DIR_DEFAULT);
        if (!r) throw std::runtime_error(r.error);
        return *r.content;
    }();
    return content;
}

std::string Released() {
    std::ifstream in(std::string(AGRIMO_SOURCE_DIR) + "/tests/fixtures/save-0.4-farm2.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds a save whose first farm holds n grid records, either all on tile (2, 2) or each on its
// own tile. Distinct tiles fill rows of 250: record 251 lands on X 1, Y 1, and 50,000 records
// cover X 0 to 249 and Y 0 to 199.
std::string GridRecords(int n, bool oneTile) {
    std::string records;
    for (int i = 0; i < n; ++i) {
        if (i) records += ',';
        // The doubled braces are fmt's escape for literal ones; the plain string above does not go
        // through fmt and keeps them single.
        records += oneTile ? std::string(R"({"X":2,"Y":2,"Type":0})")
                           : fmt::format(R"({{"X":{},"Y":{},"Type":0}})", i % 250, i / 250);
    }
    return R"({"appVersion":"0.4","progression":{"onBoardingStep":5,"farmsData":[{"gridData":{"GridObjectDatas":[)" +
           records + "]}}]}}";
}

// The current farm index is fixed at 49999, the last entry when n is 50,000, so the two numbers
// have to change together.
std::string Farms(int n) {
    std::string farms;
    for (int i = 0; i < n; ++i) farms += i ? ",{}" : "{}";
    return R"({"appVersion":"0.4","progression":{"onBoardingStep":5,"currentFarmIndex":49999,"farmsData":[)" + farms +
           "]}}";
}

// The case numbers are the benchmark argument and must stay in step with the labels in Name and
// with the 0 to 3 range registered below.
std::string Save(int which) {
    switch (which) {
        case 0: return Released();
        case 1: return GridRecords(50000, true);
        case 2: return GridRecords(50000, false);
        default: return Farms(50000);
    }
}

const char* Name(int which) {
    const char* names[] = {"released save", "50000 records on one tile", "50000 records on distinct tiles",
                           "50000 farms"};
    return names[which];
}

void BM_ReadSave(benchmark::State& state) {
    const std::string text = Save(static_cast<int>(state.range(0)));
    const Corvel::SaveLimits limits = Agrimo::GameScene::SaveLimitsOf(Content());
    // The text and limits are prepared outside the loop; a fresh container and error list each
    // time keep one read from building on the last.
    for (auto _ : state) {
        Corvel::SaveContainer c;
        platform::ReadErrors issues;
        benchmark::DoNotOptimize(Corvel::SaveContainer::FromText(text, c, issues, limits));
    }
    state.SetLabel(Name(static_cast<int>(state.range(0))));
    // Gives throughput as well as time, so texts of very different lengths can be compared.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadSave)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_StartWithSave(benchmark::State& state) {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    const std::string text = Save(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        platform::Engine engine(std::make_unique<platform::ManualClock>(), 7);
        // The store has to hold the save before the scene is built over it.
        engine.GetService<platform::StorageService>().SetStore(std::make_unique<platform::MemoryKeyValueStore>(
            platform::KeyValueStore::Values{{std::string(Corvel::SaveManager::PlayerPrefKey), text}}));
        Agrimo::GameScene::Build(engine, Content());
        // About twelve frames of 1/30 s, timed together with building and destroying the engine.
        engine.StepSeconds(0.4, 1.0 / 30.0);
        if (!Agrimo::Farm::Current()) state.SkipWithError("no farm loaded");
    }
    state.SetLabel(Name(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_StartWithSave)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
