/*
 * Opens a GLFW window, connects its callbacks to the engine and drives the frame loop. Frame polls
 * events, refits the screen, ticks the engine and swaps buffers, in that order, so the tick sees
 * the input and window size of its own frame. The static callbacks find their backend through the
 * window's user pointer and pass mouse input on to the touch input's current source. Esc presses
 * are only counted in the callback and raised later by a hook in the engine's input phase. Run
 * ends by calling Quit, which takes effect once.
 */
#include "platform/backend/GlfwBackend.h"

#include "platform/backend/BackButton.h"
#include "platform/backend/Letterbox.h"
#include "platform/camera/Screen.h"
#include "platform/input/MouseTouchMapper.h"
#include "platform/input/TouchInput.h"
#include "platform/log/Log.h"

#include <chrono>
#include <thread>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace platform {

namespace {
GlfwBackend& Self(GLFWwindow* w) { return *static_cast<GlfwBackend*>(glfwGetWindowUserPointer(w)); }

// Gives null when the current touch source is of another kind, so callers test the result. Looking
// it up at each event avoids holding a pointer to a replaced source.
MouseTouchMapper* Mouse(Engine& engine) {
    return dynamic_cast<MouseTouchMapper*>(engine.GetService<TouchInput>().Source());
}
}  // namespace

void GlfwBackend::WindowDeleter::operator()(GLFWwindow* window) const { glfwDestroyWindow(window); }

GlfwBackend::GlfwBackend(Engine& engine) : engine_(engine) {}

GlfwBackend::~GlfwBackend() {
    // The hook captures this, so it must not outlive the backend. Zero means that none was added.
    if (inputHook_) engine_.RemoveFrameHook(inputHook_);
    // The renderer's GL objects go while their context is still alive.
    renderer_.reset();
    // Reset here rather than by the member's own destructor, which would run after glfwTerminate
    // had already destroyed the window.
    window_.reset();
    if (initialised_) glfwTerminate();
}

bool GlfwBackend::Open(const Options& options, std::string& error) {
    options_ = options;
    if (!initialised_) {
        if (!glfwInit()) {
            const char* description = nullptr;
            glfwGetError(&description);
            error = std::string("cannot open a window (") + (description ? description : "no display") + ")";
            return false;
        }
        // Set before the window is created, so the destructor still terminates GLFW if a later
        // step fails.
        initialised_ = true;
    }
    // Hints persist between window creations; this clears any set earlier.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    window_.reset(glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr));
    if (!window_) {
        const char* description = nullptr;
        glfwGetError(&description);
        error = std::string("cannot create an OpenGL ES 3.0 window (") + (description ? description : "unknown") + ")";
        return false;
    }
    GLFWwindow* w = window_.get();
    glfwMakeContextCurrent(w);
    // The swap interval applies to the current context, so the context must be made current first.
    glfwSwapInterval(options.vsync ? 1 : 0);
    // Set before the callbacks are registered, because Self dereferences it unchecked.
    glfwSetWindowUserPointer(w, this);
    glfwSetCursorPosCallback(w, OnCursor);
    glfwSetMouseButtonCallback(w, OnButton);
    glfwSetScrollCallback(w, OnScroll);
    glfwSetKeyCallback(w, OnKey);
    glfwSetWindowIconifyCallback(w, OnIconify);
    glfwSetWindowFocusCallback(w, OnFocus);

    engine_.GetService<TouchInput>().UseSource<MouseTouchMapper>();
    inputHook_ = engine_.AddFrameHook(FramePhase::Input, [this] {
        // Two presses polled in one frame raise the event twice.
        for (; pendingBack_ > 0; --pendingBack_) engine_.GetService<BackButton>().Pressed.Raise();
    });
    renderer_ = std::make_unique<GlRenderer>(engine_, options.font);
    // Needs the renderer, to which it hands the target size.
    UpdateScreen();
    return true;
}

// Runs each frame instead of on a resize callback. For example, a 1080 x 1080 framebuffer at 9:16
// gives a viewport 608 wide and 1080 high, starting at x = 236.
void GlfwBackend::UpdateScreen() {
    int fw = 0, fh = 0, ww = 0, wh = 0;
    glfwGetFramebufferSize(window_.get(), &fw, &fh);
    glfwGetWindowSize(window_.get(), &ww, &wh);
    if (fw <= 0 || fh <= 0) return;  // iconified: keep the last size
    framebuffer_ = {fw, fh};
    viewport_ = Letterbox::Fit(framebuffer_, options_.aspect);
    Screen& screen = engine_.GetService<Screen>();
    screen.SetSize(viewport_.z, viewport_.w);
    // A window 540 points wide with a 1080 pixel framebuffer has a ratio of 2.
    screen.SetPixelRatio(ww > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1.f);
    renderer_->SetTarget(framebuffer_, viewport_);
}

// Converts window points to framebuffer pixels, flips y, then subtracts the viewport's corner.
// With a 540 x 960 window, a 1080 x 1920 framebuffer and no bars, (100, 200) becomes (200, 1520).
// Points over the bars are not clamped and fall outside the screen's range.
glm::vec2 GlfwBackend::ToScreen(double windowX, double windowY) const {
    int ww = 0, wh = 0;
    glfwGetWindowSize(window_.get(), &ww, &wh);
    const double sx = ww > 0 ? static_cast<double>(framebuffer_.x) / ww : 1.0;
    const double sy = wh > 0 ? static_cast<double>(framebuffer_.y) / wh : 1.0;
    // Window y runs down from the top; the screen's runs up from the bottom of the letterboxed rectangle.
    const double fx = windowX * sx, fy = static_cast<double>(framebuffer_.y) - windowY * sy;
    return {static_cast<float>(fx - viewport_.x), static_cast<float>(fy - viewport_.y)};
}

void GlfwBackend::OnCursor(GLFWwindow* w, double x, double y) {
    GlfwBackend& self = Self(w);
    if (auto* mouse = Mouse(self.engine_)) mouse->SetPosition(self.ToScreen(x, y));
}

void GlfwBackend::OnButton(GLFWwindow* w, int button, int action, int /*mods*/) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    GlfwBackend& self = Self(w);
    auto* mouse = Mouse(self.engine_);
    if (!mouse) return;
    double x = 0, y = 0;
    // The button event carries no position, so it is asked for and set before the button changes;
    // the press then starts where the pointer is.
    glfwGetCursorPos(w, &x, &y);
    mouse->SetPosition(self.ToScreen(x, y));
    mouse->SetButton(action == GLFW_PRESS);
}

void GlfwBackend::OnScroll(GLFWwindow* w, double /*dx*/, double dy) {
    if (auto* mouse = Mouse(Self(w).engine_)) mouse->AddWheel(static_cast<float>(dy));
}

void GlfwBackend::OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
    // Skips key repeats as well as releases, so holding Esc counts as one press.
    if (action != GLFW_PRESS) return;
    GlfwBackend& self = Self(w);
    if (key == GLFW_KEY_ESCAPE) ++self.pendingBack_;
    if (key == GLFW_KEY_F11) self.ToggleFullscreen();
}

void GlfwBackend::OnIconify(GLFWwindow* w, int iconified) { Self(w).engine_.SendPause(iconified == GLFW_TRUE); }

void GlfwBackend::OnFocus(GLFWwindow* w, int focused) { Self(w).engine_.SendFocus(focused == GLFW_TRUE); }

void GlfwBackend::ToggleFullscreen() {
    GLFWwindow* w = window_.get();
    if (!w) return;
    // A window has a monitor only while it is fullscreen.
    if (glfwGetWindowMonitor(w)) {
        glfwSetWindowMonitor(w, nullptr, windowedRect_.x, windowedRect_.y, windowedRect_.z, windowedRect_.w, 0);
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return;
    // Must be read before the switch, after which the window reports its fullscreen position and
    // size.
    glfwGetWindowPos(w, &windowedRect_.x, &windowedRect_.y);
    glfwGetWindowSize(w, &windowedRect_.z, &windowedRect_.w);
    glfwSetWindowMonitor(w, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

bool GlfwBackend::Frame(const std::function<void()>& afterFrame) {
    if (!window_) return false;
    glfwPollEvents();
    // Leaves without a tick or swap; Run then breaks out of its loop and calls Quit.
    if (glfwWindowShouldClose(window_.get())) return false;
    UpdateScreen();
    engine_.Tick();
    if (afterFrame) afterFrame();
    glfwSwapBuffers(window_.get());
    return true;
}

void GlfwBackend::Run(const std::function<bool()>& keepRunning, const std::function<void()>& afterFrame) {
    using clock = std::chrono::steady_clock;
    // Without vsync (a virtual display) frames are capped so the loop does not spin a core at full speed.
    const auto minFrame = std::chrono::microseconds(1'000'000 / 240);
    while (!keepRunning || keepRunning()) {
        const auto start = clock::now();
        if (!Frame(afterFrame)) break;
        const auto spent = clock::now() - start;
        // The minimum is 4166 microseconds, so a 1 ms frame sleeps for about 3.2 ms, while one
        // already held longer by vsync does not sleep.
        if (spent < minFrame) std::this_thread::sleep_for(minFrame - spent);
    }
    Quit();
}

void GlfwBackend::Quit() {
    if (quitSent_) return;
    // Set before the quit is sent, so a handler that calls Quit again returns at once.
    quitSent_ = true;
    engine_.SendQuit();
    engine_.Tick();
}

}  // namespace platform
