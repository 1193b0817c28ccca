#include "platform/render/gl/GlRenderer.h"

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/MeshPass.h"
#include "platform/render/gl/UiPass.h"
#include "platform/render/gl/WorldEffectsPass.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace platform {

GlRenderer::GlRenderer(Engine& engine, const std::filesystem::path& fontPath)
    : engine_(engine),
      font_(std::make_unique<FontAtlas>(fontPath)),
      meshes_(std::make_unique<MeshPass>()),
      effects_(std::make_unique<WorldEffectsPass>()),
      ui_(std::make_unique<UiPass>()) {
    // The UI system lays out in the render phase too; it must be there first so this frame's layout is drawn.
    engine_.GetService<UiSystem>();
    hook_ = engine_.AddFrameHook(FramePhase::Render, [this] { Render(); });
}

GlRenderer::~GlRenderer() { engine_.RemoveFrameHook(hook_); }

void GlRenderer::SetTarget(const glm::ivec2& framebufferSize, const glm::ivec4& screenViewport) {
    framebuffer_ = framebufferSize;
    viewport_ = screenViewport;
    targetSet_ = true;
}

void GlRenderer::Render() {
    stats_ = RenderStats{};
    if (!targetSet_) {
        const Screen& screen = engine_.GetService<Screen>();
        framebuffer_ = {screen.Width(), screen.Height()};
        viewport_ = {0, 0, screen.Width(), screen.Height()};
    }

    const auto* ui = engine_.FindService<UiSystem>();
    const std::vector<UiSystem::DrawItem> items = ui ? ui->DrawList() : std::vector<UiSystem::DrawItem>{};
    // Under a loading cover that hides every pixel the world is not drawn (the first frames of a page are
    // such frames). Its programs start building from the second frame on, so they are ready when the cover
    // fades: the driver works through its commands in order, and builds handed over before the first frame's
    // UI would hold that frame back.
    std::vector<Camera*> cameras;
    if (UiPass::HidesScreen(engine_, items, viewport_)) {
        if (framesDrawn_ > 0) meshes_->StartPrograms(engine_);
    } else {
        cameras = engine_.FindComponents<Camera>();
        std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        meshes_->Prepare(engine_, cameras, light, shadows && !cameras.empty() ? std::max(shadowMapSize, 0) : 0, stats_);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebuffer_.x, framebuffer_.y);
    glClearColor(letterboxColor.r, letterboxColor.g, letterboxColor.b, letterboxColor.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const auto time = static_cast<float>(std::fmod(engine_.GetTime().GameTime(), 3600.0));
    for (const Camera* camera : cameras) {
        const glm::vec4 r = camera->PixelRect();
        const glm::ivec4 px(viewport_.x + static_cast<int>(std::lround(r.x)), viewport_.y + static_cast<int>(std::lround(r.y)),
                            static_cast<int>(std::lround(r.z)), static_cast<int>(std::lround(r.w)));
        if (px.z <= 0 || px.w <= 0) continue;
        glViewport(px.x, px.y, px.z, px.w);
        glScissor(px.x, px.y, px.z, px.w);
        // Each camera draws over the ones before it, so only depth starts afresh.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        meshes_->Draw(*camera, light, time, stats_);
        effects_->Draw(engine_, *camera, *font_, stats_);
        ++stats_.cameras;
    }

    glViewport(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
    glScissor(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
    ui_->Draw(engine_, items, viewport_, *font_, sprites_, TextStyles(), stats_);
    glDisable(GL_SCISSOR_TEST);
    ++framesDrawn_;
}

std::vector<std::uint8_t> GlRenderer::ReadPixels() const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(framebuffer_.x, 0)) *
                                     static_cast<std::size_t>(std::max(framebuffer_.y, 0)) * 4);
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, framebuffer_.x, framebuffer_.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool GlRenderer::SavePng(const std::filesystem::path& file) const {
    std::vector<std::uint8_t> pixels = ReadPixels();
    if (pixels.empty()) return false;
    const int stride = framebuffer_.x * 4;
    // The framebuffer's rows start at the bottom, a PNG's at the top; alpha is written opaque.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < framebuffer_.y; ++y) {
        std::copy_n(&pixels[static_cast<std::size_t>(framebuffer_.y - 1 - y) * static_cast<std::size_t>(stride)],
                    stride, &flipped[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride)]);
    }
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(file.string().c_str(), framebuffer_.x, framebuffer_.y, 4, flipped.data(), stride)) {
        Log::Error("GlRenderer: cannot write the screenshot '{}'", file.string());
        return false;
    }
    return true;
}

}  // namespace platform
