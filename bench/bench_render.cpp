// Frame time and draw calls of the OpenGL ES renderer for scenes of 50, 500 and 5,000 mesh renderers on a
// few materials and meshes (a farm-like grid of tiles and props), with shadows on. Needs a display: run it
// under xvfb-run (software GL there, so the times are the CPU's share plus a software rasteriser).
// The draw_calls counter should follow the number of material and mesh pairs, not the number of objects.
#include "platform/backend/GlfwBackend.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/math/Rotation.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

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
    platform::GlfwBackend::Options options;
    options.vsync = false;
    std::string error;
    if (!backend.Open(options, error)) {
        state.SkipWithError(("no display (" + error + "); run under xvfb-run -a").c_str());
        return;
    }
    platform::SceneObject& cam = engine.CreateObject("camera");
    cam.GetTransform().SetPositionAndRotation({0.f, 40.f, -40.f}, platform::EulerToQuat({45.f, 0.f, 0.f}));
    cam.AddComponent<platform::Camera>().isMain = true;

    const std::shared_ptr<platform::Mesh> meshes[] = {Box(0.95f, 0.1f), Box(0.4f, 0.8f)};
    std::vector<platform::MaterialRef> materials;
    const char* shaders[] = {"Ground", "Lit", "Lit", "Water"};
    for (int i = 0; i < 4; ++i) {
        auto m = std::make_shared<platform::Material>("m" + std::to_string(i), shaders[i]);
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
    const platform::RenderStats& stats = backend.Renderer().LastFrame();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.meshInstances;
}
BENCHMARK(BM_RenderFrame)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
