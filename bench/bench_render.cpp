// Frame time, draw calls and peak resident memory of the OpenGL ES renderer.
// BM_GameFullFarm: the game's own scene on its largest authored farm with a land piece on every tile (peak
// resident memory must stay within 150 MB; context_rss_mb is the share of the window, the GL context and
// the renderer before the game is built). It runs first, so the process's peak is still the game's.
// BM_RenderFrame: scenes of 50, 500 and 5,000 mesh renderers on a few materials and meshes (a farm-like grid
// of tiles and props, partly outside the camera), with shadows on; draw_calls should follow the number of
// material and mesh pairs, not the number of objects.
// Needs a display: run it under xvfb-run (software GL there, so the times are the CPU's share plus a
// software rasteriser).
#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "content/GameShaders.h"
#include "content/StagedSaves.h"
#include "core/Farm.h"
#include "core/SaveManager.h"
#include "grid/GridManager.h"

#include "platform/backend/GlfwBackend.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/math/Rotation.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void SkipWithoutDisplay(benchmark::State& state, const std::string& error) {
    std::string message = "no display (";
    message.append(error).append("); run under xvfb-run -a");
    state.SkipWithError(message.c_str());
}

// A window without vsync, so frames run as fast as they can; skips the benchmark where there is no display.
bool OpenWindow(benchmark::State& state, platform::GlfwBackend& backend) {
    platform::GlfwBackend::Options options;
    options.vsync = false;
    std::string error;
    if (backend.Open(options, error)) return true;
    SkipWithoutDisplay(state, error);
    return false;
}

void ReportFrame(benchmark::State& state, const platform::RenderStats& stats) {
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draws"] = stats.shadowDrawCalls;
    state.counters["instances"] = stats.meshInstances;
    state.counters["culled"] = stats.culledInstances;
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}

void BM_GameFullFarm(benchmark::State& state) {
    auto loaded = Agrimo::ContentLoader::Load(AGRIMO_DATA_DIR_DEFAULT);
    if (!loaded) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    int saved = 0;
    const std::string save = Agrimo::StagedSaves::FullFarm(*loaded.content, saved);
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    platform::GlfwBackend backend(engine);
    if (!OpenWindow(state, backend)) return;
    // What the window, its GL context and the renderer's own textures take before the game exists.
    const double contextMegabytes = PeakResidentMegabytes();
    platform::KeyValueStore::Values values;
    values.emplace(std::string(Corvel::SaveManager::PlayerPrefKey), save);
    engine.GetService<platform::StorageService>().SetStore(std::make_unique<platform::MemoryKeyValueStore>(values));
    Agrimo::GameScene::Build(engine, *loaded.content);
    // The saved pieces come back over a few frames, then the transition uncovers the farm.
    for (int i = 0; i < 180; ++i) {
        engine.GetManualClock()->Advance(1.0 / 60.0);
        backend.Frame();
    }
    for (auto _ : state) {
        engine.GetManualClock()->Advance(1.0 / 60.0);
        backend.Frame([&] { benchmark::DoNotOptimize(backend.Renderer().ReadPixels().size()); });
    }
    ReportFrame(state, backend.Renderer().LastFrame());
    const Agrimo::Farm* farm = Agrimo::Farm::Current();
    const Agrimo::GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    state.counters["context_rss_mb"] = contextMegabytes;
    state.counters["tiles"] = saved;
    state.counters["pieces"] = grid ? static_cast<double>(grid->PlacedObjects().size()) : 0.0;
}
// One run of fixed length: a second run would start from the first one's peak.
BENCHMARK(BM_GameFullFarm)->Iterations(60)->Unit(benchmark::kMillisecond);

std::shared_ptr<platform::Mesh> Box(float w, float h) {
    auto mesh = std::make_shared<platform::Mesh>();
    std::vector<glm::vec3> v;
    std::vector<std::uint32_t> idx;
    for (int f = 0; f < 6; ++f) {
        const int axis = f / 2;
        glm::vec3 n(0.f), u(0.f), t(0.f);
        n[axis] = f % 2 ? 0.5f : -0.5f;
        u[(axis + 1) % 3] = 0.5f;
        t[(axis + 2) % 3] = 0.5f;
        const auto b = static_cast<std::uint32_t>(v.size());
        for (const glm::vec3& p : {n - u - t, n + u - t, n + u + t, n - u + t}) v.push_back(p * glm::vec3(w, h, w));
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    mesh->SetVertices(std::move(v));
    mesh->SetIndices(std::move(idx));
    return mesh;
}

void BM_RenderFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    platform::GlfwBackend backend(engine);
    if (!OpenWindow(state, backend)) return;
    platform::SceneObject& cam = engine.CreateObject("camera");
    cam.GetTransform().SetPositionAndRotation({0.f, 40.f, -40.f}, platform::EulerToQuat({45.f, 0.f, 0.f}));
    cam.AddComponent<platform::Camera>().isMain = true;

    const std::shared_ptr<platform::Mesh> meshes[] = {Box(0.95f, 0.1f), Box(0.4f, 0.8f)};
    std::vector<platform::MaterialRef> materials;
    // The game's own programs, as the game scene registers them.
    Agrimo::GameShaders::Register(engine.GetService<platform::ShaderLibrary>());
    const char* shaders[] = {Agrimo::GameShaders::Ground, platform::ShaderLibrary::Lit, platform::ShaderLibrary::Lit,
                             Agrimo::GameShaders::Water};
    const char* names[] = {"m0", "m1", "m2", "m3"};
    for (int i = 0; i < 4; ++i) {
        auto m = std::make_shared<platform::Material>(names[i], shaders[i]);
        m->SetColor("_BaseColor", {0.2f + 0.2f * static_cast<float>(i), 0.6f, 0.3f, i == 3 ? 0.7f : 1.f});
        materials.push_back(m);
    }
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        platform::SceneObject& o = engine.CreateObject("tile");
        o.GetTransform().SetPosition({static_cast<float>(i % side) - side * 0.5f, 0.f, static_cast<float>(i / side) - side * 0.5f});
        o.AddComponent<platform::MeshRenderer>(meshes[i % 2], materials[static_cast<std::size_t>(i % 4)]);
    }
    backend.Frame();  // uploads the meshes
    for (auto _ : state) {
        engine.GetManualClock()->Advance(1.0 / 60.0);
        // Reading the picture back waits for the GPU, so the time covers the whole frame, not just its queuing.
        backend.Frame([&] { benchmark::DoNotOptimize(backend.Renderer().ReadPixels().size()); });
    }
    ReportFrame(state, backend.Renderer().LastFrame());
}
BENCHMARK(BM_RenderFrame)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
