// The desktop window: a GLFW window with an OpenGL ES 3.0 context (through EGL) that runs the engine's
// frames on its clock and shows what the GlRenderer drew. It turns the mouse into touches, iconifying into
// pause, focus changes and closing into the engine's application events, Esc into the BackButton, F11 into
// fullscreen, and keeps the screen at the HUD's portrait shape inside any window (letterbox).
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/gl/GlRenderer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

struct GLFWwindow;

namespace platform {

class GlfwBackend {
public:
    struct Options {
        std::string title = "Agrimo";
        // Window size in screen points (a high-density display gives more framebuffer pixels).
        int width = 540;
        int height = 960;
        // Width / height the engine's screen keeps inside the window.
        float aspect = 9.f / 16.f;
        bool visible = true;
        // Waits for the display between frames.
        bool vsync = true;
        std::filesystem::path font = FontAtlas::kDefaultPath;
    };

    explicit GlfwBackend(Engine& engine);
    ~GlfwBackend();
    GlfwBackend(const GlfwBackend&) = delete;
    GlfwBackend& operator=(const GlfwBackend&) = delete;

    // Opens the window, makes its context current and creates the renderer. False with a one-line reason
    // when there is no display or no OpenGL ES 3.0.
    bool Open(const Options& options, std::string& error);
    bool IsOpen() const { return window_ != nullptr; }
    // Valid once Open succeeded.
    GlRenderer& Renderer() { return *renderer_; }

    // One frame: window events, the engine's frame (which renders), afterFrame (e.g. a screenshot, which
    // must read the picture before it is shown), then the picture is shown. False once the window was asked
    // to close (the engine was told it quits).
    bool Frame(const std::function<void()>& afterFrame = {});
    // Frames until the window closes or keepRunning returns false, then Quit().
    void Run(const std::function<bool()>& keepRunning = {}, const std::function<void()>& afterFrame = {});
    // Tells the game the application quits (once) and runs one last frame for deferred work.
    void Quit();

    void ToggleFullscreen();
    // Where the engine's screen lies in the framebuffer: x, y, width, height in pixels from the bottom-left.
    const glm::ivec4& ScreenViewport() const { return viewport_; }

private:
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnButton(GLFWwindow* w, int button, int action, int mods);
    static void OnScroll(GLFWwindow* w, double dx, double dy);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnIconify(GLFWwindow* w, int iconified);
    static void OnFocus(GLFWwindow* w, int focused);
    void UpdateScreen();
    glm::vec2 ToScreen(double windowX, double windowY) const;

    Engine& engine_;
    Options options_;
    struct WindowDeleter {
        void operator()(GLFWwindow* window) const;
    };
    std::unique_ptr<GLFWwindow, WindowDeleter> window_;
    std::unique_ptr<GlRenderer> renderer_;
    Engine::HookId inputHook_ = 0;
    glm::ivec2 framebuffer_{0};
    glm::ivec4 viewport_{0};
    glm::ivec4 windowedRect_{0};  // position and size before going fullscreen
    int pendingBack_ = 0;
    bool quitSent_ = false;
    bool initialised_ = false;
};

}  // namespace platform
