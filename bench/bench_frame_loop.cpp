// Cost of one frame of the engine with N components that update their transform every frame and M running
// tweens of mixed kinds. The fitted complexity shows how the frame grows with N + M (and with M alone); the
// allocs/frame counter shows how many heap allocations a steady frame makes.
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

std::size_t g_allocations = 0;

class Drifter : public platform::Component {
protected:
    void OnUpdate() override {
        platform::Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.001f, 0.f, 0.f));
    }
};

constexpr double kFrame = 1.0 / 60;

struct Scene {
    std::unique_ptr<platform::Engine> engine =
        std::make_unique<platform::Engine>(std::make_unique<platform::ManualClock>());

    Scene(int components, int tweens) {
        platform::Engine& e = *engine;
        for (int i = 0; i < components; ++i) e.CreateObject("c").AddComponent<Drifter>();
        platform::Tweens& t = e.GetService<platform::Tweens>();
        t.SetCapacity(static_cast<std::size_t>(tweens), 0);
        // Endless loops so that the count stays the same however long the benchmark runs.
        for (int i = 0; i < tweens; ++i) {
            platform::SceneObject& o = e.CreateObject("t");
            switch (i % 4) {
                case 0:
                    t.LocalMove(o, {1, 2, 3}, 1.f).SetLoops(-1, platform::LoopType::Yoyo);
                    break;
                case 1:
                    t.Rotate(o, glm::vec3(0, 90, 0), 0.7f).SetLoops(-1, platform::LoopType::Yoyo);
                    break;
                case 2:
                    t.Scale(o, 2.f, 0.5f).SetEase(platform::Ease::OutBack).SetLoops(-1);
                    break;
                default:
                    t.PunchScale(o, glm::vec3(0.5f), 1.f, 10, 1.f).SetLoops(-1);
                    break;
            }
        }
        e.Step(kFrame);  // start calls and tween start values out of the way
    }
};

void RunFrames(benchmark::State& state, Scene& scene, std::int64_t complexityN) {
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = g_allocations;
        scene.engine->Step(kFrame);
        allocations += g_allocations - before;
    }
    state.SetComplexityN(complexityN);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_FrameLoop(benchmark::State& state) {
    const auto components = static_cast<int>(state.range(0));
    const auto tweens = static_cast<int>(state.range(1));
    Scene scene(components, tweens);
    RunFrames(state, scene, components + tweens);
}
BENCHMARK(BM_FrameLoop)
    ->ArgNames({"components", "tweens"})
    ->ArgsProduct({{10, 100, 1000, 10000}, {10, 100, 1000, 10000}})
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_FrameTweensOnly(benchmark::State& state) {
    const auto tweens = static_cast<int>(state.range(0));
    Scene scene(0, tweens);
    RunFrames(state, scene, tweens);
}
BENCHMARK(BM_FrameTweensOnly)
    ->ArgName("tweens")
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_FrameComponentsOnly(benchmark::State& state) {
    const auto components = static_cast<int>(state.range(0));
    Scene scene(components, 0);
    RunFrames(state, scene, components);
}
BENCHMARK(BM_FrameComponentsOnly)
    ->ArgName("components")
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

// Counting replacements of the global allocation functions (this benchmark program only). GCC takes the
// malloc/free pair inside them for a mismatch with new/delete once they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
