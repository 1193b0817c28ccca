// The browser page: a WebGL 2 context on the page's canvas (through emscripten's HTML5 interface) and the
// engine's frames run on the browser's animation frames. The canvas is kept at its CSS size times the
// device pixel ratio. Touch events become fingers (every changed touch), a desktop mouse one finger and its
// wheel pinch steps until the first touch arrives; the page being hidden or shown is the application's
// pause, window blur and focus its focus, and leaving the page (pagehide) its quit. A lost WebGL context
// counts as a focus loss (which saves); the page reloads when the context is restored. With adaptQuality a
// QualityGovernor watches the frame times and sets the share of the device pixels drawn (the canvas keeps its
// CSS size) and the shadow map. Web build only.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/QualityGovernor.h"
#include "platform/render/gl/GlRenderer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

class TouchEventSource;
class MouseTouchMapper;

class WebBackend {
public:
    struct Options {
        // CSS selector of the canvas the frames are drawn into.
        std::string canvas = "#canvas";
        // Widest width / height of the engine's screen: a canvas as tall or taller (a phone held upright) is
        // filled, a wider one (a desktop window) shows a centred column of this shape. 0 always fills.
        float maxAspect = 9.f / 16.f;
        // The baked glyph atlas packed into the build.
        std::filesystem::path font;
        // Address of a second baked atlas (the characters only the fallback fonts have), fetched the first
        // time a text needs a character the packed one lacks; empty: none.
        std::string fontFallbackUrl;
        // Picture quality follows the frame rate (QualityGovernor); off, every device pixel is drawn.
        bool adaptQuality = true;
    };

    explicit WebBackend(Engine& engine);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Creates the WebGL 2 context and the renderer and listens to the page's events. False with a one-line
    // reason when the browser has no WebGL 2.
    bool Open(const Options& options, std::string& error);
    GlRenderer& Renderer() { return *renderer_; }

    // Hands the frames to the browser and returns; afterFrame runs after each of the engine's frames.
    void Run(std::function<void()> afterFrame = {});

    // A point of the engine's screen (pixels, origin bottom-left) in CSS pixels of the page's viewport.
    glm::vec2 ToPage(const glm::vec2& screen) const;
    float PixelRatio() const { return pixelRatio_; }
    const QualityGovernor& Governor() const { return governor_; }

private:
    static void Frame(void* self);
    void FetchFontFallbackWhenWanted();
    // Sets the canvas's drawing buffer to its laid-out size at the pixel ratio; false while it is not laid out.
    bool SizeCanvas();
    void UpdateScreen();
    void GovernQuality();
    glm::vec2 ToScreen(double clientX, double clientY) const;
    TouchEventSource& UseTouches();
    MouseTouchMapper* Mouse() const;
    void Hide(bool hidden);
    void Leave();
    void InstallListeners();

    friend struct WebBackendEvents;

    Engine& engine_;
    Options options_;
    std::unique_ptr<GlRenderer> renderer_;
    bool fontFetchStarted_ = false;
    std::function<void()> afterFrame_;
    bool touchSeen_ = false;
    int context_ = 0;
    glm::ivec2 framebuffer_{0};
    glm::ivec4 viewport_{0};
    glm::vec2 canvasOrigin_{0.f};  // top-left of the canvas in client coordinates
    glm::vec2 cssSize_{0.f};
    float pixelRatio_ = 1.f;
    QualityGovernor governor_;
    bool governorStarted_ = false;
    double lastFrameMs_ = 0.0;
};

}  // namespace platform
