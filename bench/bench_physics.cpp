// Cost of the physics queries the game makes each frame against N colliders laid out as a square farm of
// flat tiles with a ground box under them: one camera ray from above at an angle, and short downward rays
// as a dragged piece casts them.
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

using namespace platform;

namespace {

constexpr int kTile = 6;
constexpr int kGround = 7;
constexpr float kEdge = 1.3f;

struct Farm {
    Engine engine{std::make_unique<ManualClock>()};
    Physics& physics = engine.GetService<Physics>();
    int side = 0;
    SceneObject* mover = nullptr;

    explicit Farm(int colliders) {
        side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(colliders))));
        float extent = static_cast<float>(side) * kEdge;
        SceneObject& ground = engine.CreateObject("ground");
        ground.SetLayer(kGround);
        ground.AddComponent<BoxCollider>(glm::vec3(extent / 2, -0.5f, extent / 2),
                                         glm::vec3(extent * 2, 1, extent * 2));
        for (int i = 0; i + 1 < colliders; ++i) {
            SceneObject& tile = engine.CreateObject("tile");
            tile.SetLayer(kTile);
            tile.GetTransform().SetPosition({(static_cast<float>(i % side) + 0.5f) * kEdge, 0.f,
                                             (static_cast<float>(i / side) + 0.5f) * kEdge});
            tile.AddComponent<BoxCollider>(glm::vec3(0.f), glm::vec3(kEdge, 0.f, kEdge));
            if (i == colliders / 2) mover = &tile;
        }
        engine.Step(1.0 / 60);  // builds the spatial index
    }
    float Extent() const { return static_cast<float>(side) * kEdge; }
};

// A camera ray from above and behind the farm towards a random point on it, against the tiles.
void BM_CameraRay(benchmark::State& state) {
    Farm farm(static_cast<int>(state.range(0)));
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> on(0.f, farm.Extent());
    int hits = 0;
    for (auto _ : state) {
        glm::vec3 target{on(rng), 0.f, on(rng)};
        glm::vec3 eye{farm.Extent() / 2, 30.f, -20.f};
        auto hit = farm.physics.Raycast(Ray(eye, target - eye), 200.f, LayerTable::Bit(kTile));
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CameraRay)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

// Short downward rays from above random tiles.
void BM_DownRay(benchmark::State& state) {
    Farm farm(static_cast<int>(state.range(0)));
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> on(0.f, farm.Extent());
    for (auto _ : state) {
        auto hit = farm.physics.Raycast(Ray({on(rng), 1.f, on(rng)}, {0, -1, 0}), 10.f,
                                        LayerTable::Bit(kTile) | LayerTable::Bit(kGround));
        benchmark::DoNotOptimize(hit);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DownRay)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

// A frame of dragging: one collider moves, then one camera ray and four downward rays.
void BM_DragFrame(benchmark::State& state) {
    Farm farm(static_cast<int>(state.range(0)));
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> on(0.f, farm.Extent());
    for (auto _ : state) {
        glm::vec3 p{on(rng), 0.5f, on(rng)};
        glm::vec3 eye{farm.Extent() / 2, 30.f, -20.f};
        auto camera = farm.physics.Raycast(Ray(eye, p - eye), 200.f, LayerTable::Bit(kGround));
        farm.mover->GetTransform().SetPosition(p);
        benchmark::DoNotOptimize(camera);
        for (int u = 0; u < 4; ++u) {
            glm::vec3 from =
                p + glm::vec3(static_cast<float>(u % 2) * kEdge, 1.f, static_cast<float>(u / 2) * kEdge);
            auto hit = farm.physics.Raycast(Ray(from, {0, -1, 0}), 10.f, LayerTable::Bit(kTile));
            benchmark::DoNotOptimize(hit);
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DragFrame)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

// A whole engine frame with one collider moving, without and with eight locking volumes over the farm: the
// difference is the trigger pass (the rest is the engine's own walk over the components).
void RunFrames(benchmark::State& state, int volumes) {
    Farm farm(static_cast<int>(state.range(0)));
    for (int i = 0; i < volumes; ++i) {
        SceneObject& volume = farm.engine.CreateObject("volume");
        float x = farm.Extent() * (static_cast<float>(i) + 0.5f) / static_cast<float>(volumes);
        volume.GetTransform().SetPosition({x, 0.f, farm.Extent() / 2});
        volume.AddComponent<BoxCollider>(glm::vec3(0.f), glm::vec3(kEdge * 2, 2.f, kEdge * 2))
            .SetTrigger(true);
    }
    farm.engine.Step(1.0 / 60);
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> on(0.f, farm.Extent());
    for (auto _ : state) {
        farm.mover->GetTransform().SetPosition({on(rng), 0.f, on(rng)});
        farm.engine.Step(1.0 / 60);
    }
    state.SetComplexityN(state.range(0));
}
void BM_FrameWithoutVolumes(benchmark::State& state) {
    RunFrames(state, 0);
}
void BM_FrameWithEightVolumes(benchmark::State& state) {
    RunFrames(state, 8);
}
BENCHMARK(BM_FrameWithoutVolumes)->RangeMultiplier(10)->Range(10, 10000)->Complexity();
BENCHMARK(BM_FrameWithEightVolumes)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

}  // namespace
