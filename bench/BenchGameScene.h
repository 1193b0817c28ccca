// The game's own scene for the farm benchmarks, with no window over a memory store: the
// content of data/ with its largest farm on a square grid of a given side (its authored size or enlarged,
// border blocks and expansions where they were authored, every expansion open), started from a save whose
// tutorial is over and whose farm holds the land pieces a layout puts on its free tiles. The pieces, groups,
// land pieces, HUD and cameras are those of the game's templates. Every look is evaluated as for a window,
// unless the engine is made headless as the simulator runs it (Looks::Skipped).
#pragma once

#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "core/Farm.h"
#include "core/GameResources.h"
#include "core/SaveContainer.h"
#include "core/SaveManager.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroup.h"
#include "dioramas/DioramaGroupManager.h"
#include "grid/GridManager.h"

#include "platform/core/Engine.h"
#include "platform/pool/ObjectPool.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"
#include "platform/time/Clock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace BenchGameScene {

constexpr double kDt = 1.0 / 60;

// Farm sides the benchmarks run over: the largest authored farm (12 x 12 tiles) and two enlarged ones, so
// that 10x the pieces is one step apart; ->Apply(BenchGameScene::Sides).
inline void Sides(benchmark::internal::Benchmark* b) {
    b->ArgName("tiles")->Arg(12 * 12)->Arg(25 * 25)->Arg(50 * 50)->Complexity(benchmark::oN);
}
inline int SideOf(const benchmark::State& state) {
    return static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
}

inline const Agrimo::GameContent& ShippedContent() {
    static const Agrimo::GameContent content = [] {
        auto r = Agrimo::ContentLoader::Load(Agrimo::ContentLoader::DefaultDirectory());
        if (!r) throw std::runtime_error(r.error);
        return *r.content;
    }();
    return content;
}

// The land kind of a tile, or nothing for a tile left empty.
using Layout = std::function<std::optional<Agrimo::Type>(int x, int y)>;

// The one-cell land kinds of the content whose production outlasts `seconds`, in bar order: a farm of them
// keeps every group counting down through the measured frames (a ready group waits and skips its frame work).
inline std::vector<Agrimo::Type> OneCellKindsSlowerThan(float seconds) {
    std::vector<Agrimo::Type> kinds;
    for (const auto& l : ShippedContent().lands) {
        if (l.units.size() <= 1 && l.productionTime > seconds) kinds.push_back(l.type);
    }
    return kinds;
}

// Bands `width` columns wide, one kind after the other: a full farm of several producing groups per kind.
inline Layout Bands(std::vector<Agrimo::Type> kinds, int width) {
    return [kinds, width](int x, int) -> std::optional<Agrimo::Type> {
        return kinds[static_cast<std::size_t>(x / width) % kinds.size()];
    };
}

// Processor time of the calling thread, in seconds: what a measured step costs on its core, without the
// time other processes of a shared machine take it away.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Whether the engine evaluates the looks nothing but drawing reads (poses, fill growth) or skips them.
enum class Looks { Evaluated, Skipped };

struct RealFarm {
    Agrimo::GameContent content;
    int farmIndex = 0;
    int side = 0;
    std::unique_ptr<platform::Engine> engine;
    // The farm's save record as first loaded: ClearFarm moves its pieces to the stock.
    Agrimo::FarmData loaded;
    std::size_t pieces = 0;

    RealFarm(int side, const Layout& layout, Looks looks = Looks::Evaluated) : content(ShippedContent()), side(side) {
        farmIndex = LargestFarm();
        Agrimo::FarmRecord& farm = content.farms[static_cast<std::size_t>(farmIndex)];
        farm.columns = side;
        farm.rows = side;
        Corvel::SaveContainer save = FullFarmSave(farm, layout);
        loaded = save.progression.farmsData[static_cast<std::size_t>(farmIndex)];
        pieces = loaded.gridData.GridObjectDatas.size();

        engine = std::make_unique<platform::Engine>(std::make_unique<platform::ManualClock>(), 7);
        engine->SetHeadless(looks == Looks::Skipped);
        platform::KeyValueStore::Values stored;
        stored[std::string(Corvel::SaveManager::PlayerPrefKey)] = save.ToText();
        engine->GetService<platform::StorageService>().SetStore(std::make_unique<platform::MemoryKeyValueStore>(stored));
        Agrimo::GameScene::Build(*engine, content);
        // The first load waits, the covering transition opens, the camera blend and the pieces settle.
        engine->StepSeconds(3.0, kDt);
    }
    ~RealFarm() { engine.reset(); }

    Agrimo::Farm& CurrentFarm() const { return *Agrimo::Farm::Current(); }
    Agrimo::GridManager& Grid() const { return *CurrentFarm().GetGridManager(); }
    Agrimo::DioramaGroupManager& Groups() const { return *Agrimo::DioramaGroupManager::Instance(); }
    std::size_t Placed() const { return Agrimo::Farm::Current() ? Grid().PlacedObjects().size() : 0; }
    std::size_t GroupedMembers() const {
        std::size_t n = 0;
        for (const Agrimo::DioramaGroup* g : Groups().Groups()) n += g->MemberCount();
        return n;
    }
    // Every piece of the save on its tile and in a group.
    bool FullyLoaded() const { return Placed() == pieces && GroupedMembers() == pieces; }

    Agrimo::FarmData& Record() const {
        return Corvel::SaveManager::saveContainer.progression.farmsData[static_cast<std::size_t>(farmIndex)];
    }

    // A land piece of `type` dropped on tile (x, y) as the grid puts a piece down.
    Diorama& Drop(Agrimo::Type type, int x, int y) {
        Agrimo::GridManager::Tile& tile = *Grid().TileAt(x, y);
        const auto* resources = Agrimo::GameResources::Instance();
        platform::TemplateRef prefab;
        for (const auto& entry : resources->FarmObjects()) {
            if (entry.type == type) prefab = entry.farmButton;
        }
        auto& object = engine->GetService<platform::ObjectPool>().Spawn(
            prefab, tile.GetTransform().Position() + tile.GetTileCenter(), glm::quat(1.f, 0.f, 0.f, 0.f));
        auto* d = object.GetComponent<Diorama>();
        d->InitializeOnGrid(tile, 0.f);
        return *d;
    }

private:
    int LargestFarm() const {
        int best = 0;
        for (std::size_t i = 0; i < content.farms.size(); ++i) {
            const auto& f = content.farms[i];
            const auto& b = content.farms[static_cast<std::size_t>(best)];
            if (f.columns * f.rows > b.columns * b.rows) best = static_cast<int>(i);
        }
        return best;
    }

    static bool Blocked(const Agrimo::FarmRecord& farm, int x, int y) {
        for (const auto& b : farm.borderBlocks) {
            if (x >= b.cell.x && x < b.cell.x + b.size.x && y >= b.cell.y && y < b.cell.y + b.size.y) return true;
        }
        return false;
    }

    Corvel::SaveContainer FullFarmSave(const Agrimo::FarmRecord& farm, const Layout& layout) const {
        Corvel::SaveContainer c;
        c.appVersion = "0.4";
        c.isFirstLaunch = false;
        c.progression.currentFarmIndex = farmIndex;
        c.progression.onBoardingStep = 5;
        c.progression.surveyShown = true;
        int level = 0;
        for (const auto& f : content.farms) level = std::max(level, f.maxLevel - 1);
        c.progression.experienceData.currentLevel = level - 1;
        c.progression.farmsData.resize(content.farms.size());
        Agrimo::FarmData& data = c.progression.farmsData[static_cast<std::size_t>(farmIndex)];
        data.money = 1000000;
        data.gridData.gridProgressionData.gridExpansionsData.assign(farm.expansions.size(), {true});
        for (int y = 0; y < farm.rows; ++y) {
            for (int x = 0; x < farm.columns; ++x) {
                if (Blocked(farm, x, y)) continue;
                if (auto type = layout(x, y)) data.gridData.GridObjectDatas.push_back({x, y, 0.f, *type});
            }
        }
        return c;
    }
};

}  // namespace BenchGameScene
