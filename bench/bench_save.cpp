// The cost of saving while playing: the real game scene on its largest farm, every free tile holding a land
// piece and every expansion open. Side by side in one run: a plain frame, the write alone (the grid copied
// into the container, the container serialised and handed to the store), a frame with a write, and a frame
// with a write that also commits the store to its SQLite file (the store commits at most once a second, so a
// frame carries that cost only now and then).
#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "core/Farm.h"
#include "core/SaveContainer.h"
#include "core/SaveManager.h"
#include "grid/GridManager.h"

#include "platform/core/Engine.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/StorageService.h"
#include "platform/time/Clock.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
constexpr double kDt = 1.0 / 60;

const Agrimo::GameContent& Content() {
    static const Agrimo::GameContent content = [] {
        auto loaded = Agrimo::ContentLoader::Load(Agrimo::ContentLoader::DefaultDirectory());
        if (!loaded) throw std::runtime_error(loaded.error);
        return *loaded.content;
    }();
    return content;
}

bool UnderBorder(const Agrimo::FarmRecord& farm, int x, int y) {
    for (const auto& b : farm.borderBlocks) {
        if (x >= b.cell.x && x < b.cell.x + b.size.x && y >= b.cell.y && y < b.cell.y + b.size.y) return true;
    }
    return false;
}

// The last (largest) farm reached with the tutorial done, every expansion open and a single-cell land on
// every tile outside the border blocks, the kinds taking turns so that the farm holds many groups.
Corvel::SaveContainer FullLargestFarm() {
    const auto& content = Content();
    const std::size_t last = content.farms.size() - 1;
    const Agrimo::FarmRecord& farm = content.farms[last];
    Corvel::SaveContainer c;
    c.appVersion = "0.4";
    auto& p = c.progression;
    p.onBoardingStep = 5;
    p.currentFarmIndex = static_cast<int>(last);
    p.experienceData.currentLevel = farm.maxLevel - 3;
    p.farmsData.resize(content.farms.size());
    auto& record = p.farmsData[last];
    record.money = 1'000'000;
    record.gridData.gridProgressionData.gridExpansionsData.resize(farm.expansions.size());
    for (auto& e : record.gridData.gridProgressionData.gridExpansionsData) e.isUnlocked = true;
    std::vector<Agrimo::Type> kinds;
    for (const auto& land : content.lands) {
        if (land.units.size() == 1) kinds.push_back(land.type);
    }
    std::size_t next = 0;
    for (int y = 0; y < farm.rows; ++y) {
        for (int x = 0; x < farm.columns; ++x) {
            if (UnderBorder(farm, x, y)) continue;
            // Runs of three of a kind along x.
            record.gridData.GridObjectDatas.push_back({x, y, 90.f * float((x + y) % 4), kinds[(next++ / 3) % kinds.size()]});
        }
    }
    return c;
}

struct PlayingFarm {
    std::unique_ptr<platform::Engine> engine;
    platform::KeyValueStore* store = nullptr;
    fs::path folder;
    std::size_t pieces = 0;

    explicit PlayingFarm(bool onDisk) {
        engine = std::make_unique<platform::Engine>(std::make_unique<platform::ManualClock>(), 7);
        const Corvel::SaveContainer save = FullLargestFarm();
        pieces = save.progression.farmsData.back().gridData.GridObjectDatas.size();
        std::unique_ptr<platform::KeyValueStore> s;
        if (onDisk) {
            std::string pattern = (fs::temp_directory_path() / "agrimo-bench-save-XXXXXX").string();
            folder = ::mkdtemp(pattern.data());
            s = std::make_unique<platform::SqliteKeyValueStore>(folder / platform::SqliteKeyValueStore::kFileName);
            s->Set(Corvel::SaveManager::PlayerPrefKey, save.ToText());
            s->Flush();
        } else {
            s = std::make_unique<platform::MemoryKeyValueStore>(platform::KeyValueStore::Values{
                {std::string(Corvel::SaveManager::PlayerPrefKey), save.ToText()}});
        }
        store = s.get();
        engine->GetService<platform::StorageService>().SetStore(std::move(s));
        Agrimo::GameScene::Build(*engine, Content());
        engine->StepSeconds(3.0, kDt);
    }
    ~PlayingFarm() {
        engine.reset();
        if (!folder.empty()) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    }
    std::size_t Registered() const {
        Agrimo::Farm* farm = Agrimo::Farm::Current();
        return farm && farm->GetGridManager() ? farm->GetGridManager()->PlacedObjects().size() : 0;
    }
};

void Report(benchmark::State& state, const PlayingFarm& farm) {
    state.counters["pieces"] = static_cast<double>(farm.Registered());
    state.counters["saveKB"] =
        static_cast<double>(Corvel::SaveManager::saveContainer.ToText().size()) / 1024.0;
}

void BM_Frame(benchmark::State& state) {
    PlayingFarm farm(false);
    for (auto _ : state) farm.engine->Step(kDt);
    Report(state, farm);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_SaveWrite(benchmark::State& state) {
    PlayingFarm farm(false);
    for (auto _ : state) Corvel::SaveManager::WriteContainer();
    Report(state, farm);
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSave(benchmark::State& state) {
    PlayingFarm farm(false);
    for (auto _ : state) {
        Corvel::SaveManager::WriteContainer();
        farm.engine->Step(kDt);
    }
    Report(state, farm);
}
BENCHMARK(BM_FrameWithSave)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSaveAndCommit(benchmark::State& state) {
    PlayingFarm farm(true);
    for (auto _ : state) {
        // Money one up or down each time: every write is a change the store must commit.
        Corvel::SaveManager::saveContainer.progression.farmsData.back().money ^= 1;
        Corvel::SaveManager::WriteContainer();
        farm.store->Flush();
        farm.engine->Step(kDt);
    }
    Report(state, farm);
}
BENCHMARK(BM_FrameWithSaveAndCommit)->Unit(benchmark::kMicrosecond);

}  // namespace
