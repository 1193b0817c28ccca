// A window and renderer on a virtual display for the pixel tests: an engine on a manual clock, a small
// portrait screen, an orthographic camera looking straight down at the origin, and pixel helpers. Without a
// display the tests are skipped (OpenTestWindow).
#pragma once

#include "TestWindow.h"

#include "platform/backend/GlfwBackend.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/math/Rotation.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace platform::test {

struct Rgba {
    int r, g, b, a;
};

class RenderScene : public ::testing::Test {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    Engine engine{std::make_unique<ManualClock>()};
    GlfwBackend backend{engine};
    Camera* camera = nullptr;

    void SetUp() override {
        OpenTestWindow(backend, kWidth, kHeight);
        if (IsSkipped() || HasFatalFailure()) return;
        SceneObject& cam = engine.CreateObject("camera");
        // Straight down from 10 units up: world +x is screen right, world +z is screen up.
        cam.GetTransform().SetPositionAndRotation({0.f, 10.f, 0.f}, EulerToQuat({90.f, 0.f, 0.f}));
        camera = &cam.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.f;
        camera->isMain = true;
    }

    // Runs one frame and keeps its picture.
    void Draw() {
        backend.Frame([this] { pixels_ = backend.Renderer().ReadPixels(); });
        size_ = backend.Renderer().FramebufferSize();
    }

    // The last frame's RGBA pixels, rows from the bottom.
    const std::vector<std::uint8_t>& FramePixels() const { return pixels_; }
    // The pixel at a point given as a share of the screen (0, 0 bottom-left).
    Rgba At(float u, float v) const { return Pixel(static_cast<int>(u * static_cast<float>(size_.x - 1)),
                                                   static_cast<int>(v * static_cast<float>(size_.y - 1))); }
    Rgba Pixel(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.x) + static_cast<std::size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    // Pixels in a box (shares of the screen) that differ from the colour by more than tolerance per channel.
    int CountDiffering(float u0, float v0, float u1, float v1, const Rgba& from, int tolerance = 24) const {
        int n = 0;
        for (int y = static_cast<int>(v0 * static_cast<float>(size_.y)); y < static_cast<int>(v1 * static_cast<float>(size_.y)); ++y) {
            for (int x = static_cast<int>(u0 * static_cast<float>(size_.x)); x < static_cast<int>(u1 * static_cast<float>(size_.x)); ++x) {
                const Rgba p = Pixel(x, y);
                if (std::abs(p.r - from.r) > tolerance || std::abs(p.g - from.g) > tolerance || std::abs(p.b - from.b) > tolerance) ++n;
            }
        }
        return n;
    }

    // A flat square of side `size` on the y = 0 plane, centred at the origin.
    static std::shared_ptr<Mesh> Quad(float size) {
        auto mesh = std::make_shared<Mesh>();
        const float h = size * 0.5f;
        mesh->SetVertices({{-h, 0.f, -h}, {-h, 0.f, h}, {h, 0.f, h}, {h, 0.f, -h}});
        mesh->SetIndices({0, 1, 2, 0, 2, 3});
        return mesh;
    }

    MeshRenderer& AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh, MaterialRef material,
                          const glm::vec3& position = glm::vec3(0.f)) {
        SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(position);
        return o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    }

private:
    std::vector<std::uint8_t> pixels_;
    glm::ivec2 size_{0};
};

}  // namespace platform::test
