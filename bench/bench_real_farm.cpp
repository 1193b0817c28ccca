// The player's frame and the farm's heavy moments in the game's own scene (BenchGameScene.h), at the largest
// authored farm and on enlarged grids of about 4x and 17x its tiles:
// - a frame of a full farm whose groups all count down, with every look evaluated (the window's game logic)
//   and headless (what the simulator runs);
// - loading the full farm from its save record (the farm built, every piece spawned, placed, registered and
//   merged) and clearing it (every piece back to the stock);
// - the frames of a drop that joins the two groups filling the farm, against plain frames of the same farm.
// Times are the thread's processor time around the measured steps only (manual time), so the untimed resets
// between them cost nothing and other processes of a shared machine do not count. Run with
// --benchmark_repetitions all the same: they still share its caches.
#include "BenchGameScene.h"

#include "platform/core/SceneObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using BenchGameScene::kDt;
using BenchGameScene::RealFarm;
using BenchGameScene::ThreadSeconds;

// Frames measured per repetition of the frame benchmark: 10 game seconds, less than any measured land's
// production time, so that no group turns ready and idle in between.
constexpr int kMeasuredFrames = 600;
constexpr float kMeasuredSeconds = kMeasuredFrames * static_cast<float>(kDt);

void PerPiece(benchmark::State& state, const RealFarm& farm) {
    state.SetComplexityN(static_cast<std::int64_t>(farm.pieces));
    state.counters["pieces"] = static_cast<double>(farm.pieces);
    // Seconds per (iteration x million pieces): microseconds per piece.
    state.counters["us_per_piece"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(farm.pieces) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A digest of every transform's local values, bit for bit: equal between two builds when a change to how the
// frame is computed moved nothing on screen (compare the "pose_digest" counters of --benchmark_format=json).
void Digest(std::uint32_t& h, const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &values[i], sizeof bits);
        h = (h ^ bits) * 16777619u;
    }
}

void DigestTree(std::uint32_t& h, const platform::SceneObject& o) {
    const platform::Transform& t = o.GetTransform();
    Digest(h, &t.LocalPosition().x, 3);
    Digest(h, &t.LocalRotation().x, 4);
    Digest(h, &t.LocalScale().x, 3);
    o.ForEachChild([&h](const platform::SceneObject& c) { DigestTree(h, c); });
}

double PoseDigest(const platform::Engine& engine) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < engine.RootCount(); ++i) DigestTree(h, engine.Root(i));
    return static_cast<double>(h);
}

void FullFarmFrames(benchmark::State& state, BenchGameScene::Looks looks) {
    const auto kinds = BenchGameScene::OneCellKindsSlowerThan(kMeasuredSeconds + 1.f);
    RealFarm farm(BenchGameScene::SideOf(state), BenchGameScene::Bands(kinds, 3), looks);
    if (!farm.FullyLoaded()) {
        state.SkipWithError("the saved pieces did not all load into groups");
        return;
    }
    const std::size_t producing = farm.Groups().Groups().size();
    for (auto _ : state) {
        const auto from = ThreadSeconds();
        farm.engine->Step(kDt);
        state.SetIterationTime(ThreadSeconds() - from);
    }
    std::size_t ready = 0;
    for (const Agrimo::DioramaGroup* g : farm.Groups().Groups()) ready += g->CanHarvest() ? 1 : 0;
    if (ready > 0) state.SkipWithError("a group turned ready while measured");
    state.counters["groups"] = static_cast<double>(producing);
    state.counters["pose_digest"] = PoseDigest(*farm.engine);
    PerPiece(state, farm);
}

void BM_RealFarmFrame(benchmark::State& state) { FullFarmFrames(state, BenchGameScene::Looks::Evaluated); }
BENCHMARK(BM_RealFarmFrame)
    ->Apply(BenchGameScene::Sides)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_RealFarmFrameHeadless(benchmark::State& state) { FullFarmFrames(state, BenchGameScene::Looks::Skipped); }
BENCHMARK(BM_RealFarmFrameHeadless)
    ->Apply(BenchGameScene::Sides)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The farm's first record back in the save, for the next load.
void RestoreRecord(RealFarm& farm) { farm.Record() = farm.loaded; }

// Until every piece has gone through its load routine (placed, registered and merged).
constexpr double kLoadSettle = 0.15;

void BM_RealFarmLoad(benchmark::State& state) {
    RealFarm farm(BenchGameScene::SideOf(state), BenchGameScene::Bands(BenchGameScene::OneCellKindsSlowerThan(0.f), 3));
    double call = 0.0;
    for (auto _ : state) {
        farm.CurrentFarm().ClearFarm();
        farm.engine->Step(kDt);
        RestoreRecord(farm);
        const auto from = ThreadSeconds();
        Agrimo::Farm::Load(farm.farmIndex, farm.Record());
        const double loadCall = ThreadSeconds() - from;
        farm.engine->StepSeconds(kLoadSettle, kDt);
        state.SetIterationTime(ThreadSeconds() - from);
        call += loadCall;
        if (!farm.FullyLoaded()) {
            state.SkipWithError("the saved pieces did not all load into groups");
            break;
        }
    }
    state.counters["load_call_ms"] = benchmark::Counter(call * 1e3 / static_cast<double>(state.iterations()));
    PerPiece(state, farm);
}
BENCHMARK(BM_RealFarmLoad)->Apply(BenchGameScene::Sides)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RealFarmClear(benchmark::State& state) {
    RealFarm farm(BenchGameScene::SideOf(state), BenchGameScene::Bands(BenchGameScene::OneCellKindsSlowerThan(0.f), 3));
    for (auto _ : state) {
        const auto from = ThreadSeconds();
        farm.CurrentFarm().ClearFarm();
        farm.engine->Step(kDt);
        state.SetIterationTime(ThreadSeconds() - from);
        if (farm.Placed() != 0 || !farm.Groups().Groups().empty()) {
            state.SkipWithError("the farm was not cleared");
            break;
        }
        RestoreRecord(farm);
        Agrimo::Farm::Load(farm.farmIndex, farm.Record());
        farm.engine->StepSeconds(kLoadSettle + 0.3, kDt);  // loaded and past the pieces' scale-up
    }
    PerPiece(state, farm);
}
BENCHMARK(BM_RealFarmClear)->Apply(BenchGameScene::Sides)->UseManualTime()->Unit(benchmark::kMillisecond);

// Two groups of one kind fill the farm left and right of an empty column; the drop goes into its first tile.
constexpr int kDropSettleFrames = 10;  // registration (0.1 s) and the merge
constexpr int kPlainFrames = 10;

void BM_RealDropJoiningTwoGroups(benchmark::State& state) {
    const int side = BenchGameScene::SideOf(state);
    const int gap = side / 2;
    const Agrimo::Type kind = BenchGameScene::OneCellKindsSlowerThan(0.f).front();
    RealFarm farm(side, [gap, kind](int x, int) -> std::optional<Agrimo::Type> {
        if (x == gap) return std::nullopt;
        return kind;
    });
    if (!farm.FullyLoaded() || farm.Groups().Groups().size() != 2) {
        state.SkipWithError("the saved pieces did not load into two groups");
        return;
    }
    double plain = 0.0, joinFrame = 0.0;
    for (auto _ : state) {
        auto from = ThreadSeconds();
        farm.engine->StepFrames(kPlainFrames, kDt);
        plain += (ThreadSeconds() - from) / kPlainFrames;

        double slowest = 0.0, total = 0.0;
        from = ThreadSeconds();
        Diorama& joiner = farm.Drop(kind, gap, 0);
        for (int f = 0; f < kDropSettleFrames; ++f) {
            farm.engine->Step(kDt);
            const double t = ThreadSeconds() - from;
            slowest = std::max(slowest, t);
            total += t;
            from = ThreadSeconds();
        }
        state.SetIterationTime(total);
        joinFrame += slowest;
        if (farm.Groups().Groups().size() != 1) {
            state.SkipWithError("the drop did not join the two groups");
            break;
        }
        joiner.GoToInventory(false);
        farm.engine->StepFrames(2, kDt);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["plain_frame_ms"] = benchmark::Counter(plain * 1e3 / n);
    state.counters["join_frame_ms"] = benchmark::Counter(joinFrame * 1e3 / n);
    state.counters["join_over_plain_ms"] = benchmark::Counter((joinFrame - plain) * 1e3 / n);
    PerPiece(state, farm);
}
BENCHMARK(BM_RealDropJoiningTwoGroups)->Apply(BenchGameScene::Sides)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
