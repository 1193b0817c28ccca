// Draws an engine's render data and UI with OpenGL ES 3.0 in the engine's render phase: every enabled camera
// by depth (meshes instanced by mesh content and draw state and culled to the camera's view, with a
// directional light and a shadow map, then particles, trails and world text), then the canvases of the UI
// system over them, their sprites from the engine's sprite atlas. A frame whose UI hides every pixel under an
// opaque cover draws the UI alone. It only reads the scene.
// Create it with the window's GL context current and destroy it before that context goes.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/render/gl/SpritePalette.h"
#include "platform/render/TextStyleTable.h"

#include <filesystem>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

class MeshPass;
class WorldEffectsPass;
class UiPass;

class GlRenderer {
public:
    struct Light {
        // The way the light travels (from the sun downwards).
        glm::vec3 direction{0.35f, -0.85f, 0.4f};
        glm::vec3 color{1.f, 0.96f, 0.88f};
        glm::vec3 ambient{0.42f, 0.46f, 0.55f};
        // How dark full shadow is, 0..1.
        float shadowStrength = 0.45f;
    };

    explicit GlRenderer(Engine& engine, const std::filesystem::path& fontPath = FontAtlas::kDefaultPath);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    Light light;
    // Behind every camera's picture, and the bars around a letterboxed screen.
    glm::vec4 clearColor{0.55f, 0.75f, 0.88f, 1.f};
    glm::vec4 letterboxColor{0.f, 0.f, 0.f, 1.f};
    bool shadows = true;
    // Texels a side of the shadow map. It covers only what casts a shadow into view, so a farm seen from
    // above needs no finer one; a software rasteriser keeps it in memory and fills it every frame. 0: none.
    int shadowMapSize = 512;

    SpritePalette& Sprites() { return sprites_; }
    // The engine's text styles (the same table as engine.GetService<TextStyleTable>()).
    TextStyleTable& TextStyles() { return engine_.GetService<TextStyleTable>(); }
    FontAtlas& Font() { return *font_; }

    // Where the engine's screen lies in the window's framebuffer, in framebuffer pixels from the bottom-left
    // (x, y, width, height); the rest is letterbox. Without a call, the screen covers the framebuffer.
    void SetTarget(const glm::ivec2& framebufferSize, const glm::ivec4& screenViewport);

    // Draws one frame; the engine's render hook calls it.
    void Render();
    const RenderStats& LastFrame() const { return stats_; }

    // Writes the framebuffer as last drawn (call before the buffers are swapped) as a PNG; false when it
    // cannot be written.
    bool SavePng(const std::filesystem::path& file) const;
    // The framebuffer's pixels as RGBA rows from the bottom.
    std::vector<std::uint8_t> ReadPixels() const;
    glm::ivec2 FramebufferSize() const { return framebuffer_; }

private:
    Engine& engine_;
    Engine::HookId hook_ = 0;
    std::unique_ptr<FontAtlas> font_;
    SpritePalette sprites_;
    std::unique_ptr<MeshPass> meshes_;
    std::unique_ptr<WorldEffectsPass> effects_;
    std::unique_ptr<UiPass> ui_;
    glm::ivec2 framebuffer_{0};
    glm::ivec4 viewport_{0};
    bool targetSet_ = false;
    long long framesDrawn_ = 0;
    RenderStats stats_;
};

}  // namespace platform
