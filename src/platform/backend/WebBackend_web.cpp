#include "platform/backend/WebBackend.h"

#include "platform/backend/Letterbox.h"
#include "platform/camera/Screen.h"
#include "platform/input/MouseTouchMapper.h"
#include "platform/input/TouchEventSource.h"
#include "platform/input/TouchInput.h"
#include "platform/log/Log.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string_view>

namespace {

platform::WebBackend* g_live = nullptr;  // the page's backend, for the page-hide listener

EM_JS(void, platform_web_canvas_origin, (const char* selector, double* left, double* top), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const rect = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF64[left >> 3] = rect.left;
    HEAPF64[top >> 3] = rect.top;
});

// pagehide is the last event a page reliably gets (also on phones, where unload is not sent).
EM_JS(void, platform_web_listen_page_hide, (), {
    window.addEventListener("pagehide", function() { _platform_web_page_hide(); });
});

EM_JS(void, platform_web_reload_page, (), { window.location.reload(); });

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void platform_web_page_hide();

namespace platform {

struct WebBackendEvents {
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* data) {
        auto& self = *static_cast<WebBackend*>(data);
        TouchEventSource& touches = self.UseTouches();
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const auto id = static_cast<int>(t.identifier);
            const glm::vec2 at = self.ToScreen(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
            switch (type) {
                case EMSCRIPTEN_EVENT_TOUCHSTART: touches.Down(id, at); break;
                case EMSCRIPTEN_EVENT_TOUCHMOVE: touches.Move(id, at); break;
                case EMSCRIPTEN_EVENT_TOUCHEND: touches.Up(id, at); break;
                default: touches.Cancel(id, at); break;
            }
        }
        return EM_TRUE;  // no scrolling, zooming or emulated mouse events from these touches
    }

    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* data) {
        auto& self = *static_cast<WebBackend*>(data);
        MouseTouchMapper* mouse = self.Mouse();
        if (!mouse || e->button != 0) return EM_FALSE;
        mouse->SetPosition(self.ToScreen(static_cast<double>(e->clientX), static_cast<double>(e->clientY)));
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) mouse->SetButton(true);
        if (type == EMSCRIPTEN_EVENT_MOUSEUP) mouse->SetButton(false);
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL Wheel(int, const EmscriptenWheelEvent* e, void* data) {
        MouseTouchMapper* mouse = static_cast<WebBackend*>(data)->Mouse();
        if (!mouse) return EM_TRUE;
        // Pixels, lines or pages: about one notch per 100 pixels, 3 lines or a page; down is towards the user.
        const double perNotch = e->deltaMode == DOM_DELTA_PIXEL ? 100.0 : e->deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
        mouse->AddWheel(static_cast<float>(-e->deltaY / perNotch));
        return EM_TRUE;
    }

    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
        static_cast<WebBackend*>(data)->Hide(e->hidden != 0);
        return EM_FALSE;
    }

    static EM_BOOL Focus(int type, const EmscriptenFocusEvent*, void* data) {
        static_cast<WebBackend*>(data)->engine_.SendFocus(type == EMSCRIPTEN_EVENT_FOCUS);
        return EM_FALSE;
    }

    // The browser took the GPU context away (a phone under memory pressure, a driver reset): the progress is
    // saved at once, and when the context comes back the page starts again from that save, since every GL
    // object went with the old context.
    static EM_BOOL ContextLost(int, const void*, void* data) {
        auto& self = *static_cast<WebBackend*>(data);
        Log::Warning("web: the WebGL context was lost");
        self.engine_.SendFocus(false);
        return EM_TRUE;  // asks the browser to restore it
    }

    static EM_BOOL ContextRestored(int, const void*, void*) {
        platform_web_reload_page();
        return EM_TRUE;
    }

    static void PageHide() {
        if (g_live) g_live->Leave();
    }
};

WebBackend::WebBackend(Engine& engine) : engine_(engine) {}

WebBackend::~WebBackend() {
    if (g_live == this) g_live = nullptr;
    emscripten_html5_remove_all_event_listeners();
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebBackend::Open(const Options& options, std::string& error) {
    options_ = options;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // No multisampling, as in the native window: a software rasteriser (the browser's fallback where there is
    // no GPU) pays for each of the four samples of every pixel and for resolving them, about half the frame of
    // a busy farm; the UI's own shapes and text are smoothed by their shaders either way.
    attributes.antialias = EM_FALSE;
    // The renderer needs nothing beyond WebGL 2 itself: enabling every extension the browser offers (the
    // default) asks the GPU process about each, which held the start back by tens of milliseconds.
    attributes.enableExtensionsByDefault = EM_FALSE;
    // Sized before the context is made, so its drawing buffer is allocated once, at the size it is drawn.
    SizeCanvas();
    context_ = emscripten_webgl_create_context(options.canvas.c_str(), &attributes);
    if (context_ <= 0) {
        error = "this browser gives the page no WebGL 2 context";
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    // Where the browser offers it, programs compile on its own threads while the start goes on.
    emscripten_webgl_enable_extension(context_, "KHR_parallel_shader_compile");
    engine_.GetService<TouchInput>().UseSource<MouseTouchMapper>();
    renderer_ = std::make_unique<GlRenderer>(engine_, options.font);
    if (governorStarted_) renderer_->shadowMapSize = governor_.Current().shadowMapSize;
    if (!options.fontFallbackUrl.empty()) renderer_->Font().ExpectMore();
    InstallListeners();
    g_live = this;
    UpdateScreen();
    return true;
}

void WebBackend::InstallListeners() {
    const char* canvas = options_.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, WebBackendEvents::Touch);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, WebBackendEvents::Touch);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, WebBackendEvents::Touch);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, WebBackendEvents::Touch);
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, WebBackendEvents::Mouse);
    // Moves and the release are followed outside the canvas too, so a drag that leaves it still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebBackendEvents::Mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebBackendEvents::Mouse);
    emscripten_set_wheel_callback(canvas, this, EM_FALSE, WebBackendEvents::Wheel);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, WebBackendEvents::Visibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebBackendEvents::Focus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebBackendEvents::Focus);
    emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE, WebBackendEvents::ContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE, WebBackendEvents::ContextRestored);
    platform_web_listen_page_hide();
}

// The sources belong to the touch input; they are looked up there at each event, never kept.
MouseTouchMapper* WebBackend::Mouse() const {
    return touchSeen_ ? nullptr : dynamic_cast<MouseTouchMapper*>(engine_.GetService<TouchInput>().Source());
}

TouchEventSource& WebBackend::UseTouches() {
    // A touch screen: from the first touch on, the mouse events browsers make up from touches are ignored.
    touchSeen_ = true;
    TouchInput& input = engine_.GetService<TouchInput>();
    if (auto* touches = dynamic_cast<TouchEventSource*>(input.Source())) return *touches;
    return input.UseSource<TouchEventSource>();
}

void WebBackend::Hide(bool hidden) {
    if (auto* touches = dynamic_cast<TouchEventSource*>(engine_.GetService<TouchInput>().Source()); hidden && touches) {
        touches->CancelAll();
    }
    engine_.SendPause(hidden);
}

void WebBackend::Leave() {
    // Every pagehide saves: a page kept in the back-forward cache comes back on pageshow and may be left
    // (or discarded) again. The store writes synchronously while the application saves for the quit.
    engine_.SendQuit();
}

bool WebBackend::SizeCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(options_.canvas.c_str(), &cssWidth, &cssHeight);
    double left = 0, top = 0;
    platform_web_canvas_origin(options_.canvas.c_str(), &left, &top);
    canvasOrigin_ = {static_cast<float>(left), static_cast<float>(top)};
    const auto deviceRatio = static_cast<float>(emscripten_get_device_pixel_ratio());
    const float device = deviceRatio > 0.f ? deviceRatio : 1.f;
    if (options_.adaptQuality && !governorStarted_ && cssWidth > 0 && cssHeight > 0) {
        governor_.StartFor(static_cast<int>(std::lround(cssWidth * device)), static_cast<int>(std::lround(cssHeight * device)));
        if (renderer_) renderer_->shadowMapSize = governor_.Current().shadowMapSize;
        governorStarted_ = true;
    }
    pixelRatio_ = device * (options_.adaptQuality ? governor_.Current().renderScale : 1.f);
    const glm::ivec2 size(static_cast<int>(std::lround(cssWidth * pixelRatio_)),
                          static_cast<int>(std::lround(cssHeight * pixelRatio_)));
    if (size.x <= 0 || size.y <= 0) return false;  // not laid out (hidden): keep the last size
    cssSize_ = {static_cast<float>(cssWidth), static_cast<float>(cssHeight)};
    if (size != framebuffer_) {
        emscripten_set_canvas_element_size(options_.canvas.c_str(), size.x, size.y);
        framebuffer_ = size;
    }
    return true;
}

void WebBackend::UpdateScreen() {
    if (!SizeCanvas()) return;
    const float aspect = static_cast<float>(framebuffer_.x) / static_cast<float>(framebuffer_.y);
    viewport_ = Letterbox::Fit(framebuffer_, options_.maxAspect > 0.f && aspect > options_.maxAspect ? options_.maxAspect : 0.f);
    Screen& screen = engine_.GetService<Screen>();
    screen.SetSize(viewport_.z, viewport_.w);
    screen.SetPixelRatio(pixelRatio_);
    renderer_->SetTarget(framebuffer_, viewport_);
}

glm::vec2 WebBackend::ToScreen(double clientX, double clientY) const {
    // Client y runs down from the top of the page; the screen's runs up from the bottom of its rectangle.
    const double fx = (clientX - canvasOrigin_.x) * pixelRatio_;
    const double fy = static_cast<double>(framebuffer_.y) - (clientY - canvasOrigin_.y) * pixelRatio_;
    return {static_cast<float>(fx - viewport_.x), static_cast<float>(fy - viewport_.y)};
}

glm::vec2 WebBackend::ToPage(const glm::vec2& screen) const {
    const float fx = screen.x + static_cast<float>(viewport_.x);
    const float fy = screen.y + static_cast<float>(viewport_.y);
    return {canvasOrigin_.x + fx / pixelRatio_, canvasOrigin_.y + (static_cast<float>(framebuffer_.y) - fy) / pixelRatio_};
}

void WebBackend::Run(std::function<void()> afterFrame) {
    afterFrame_ = std::move(afterFrame);
    emscripten_set_main_loop_arg(Frame, this, 0, EM_FALSE);
}

void WebBackend::GovernQuality() {
    // The time between the browser's animation frames: what the player sees, whatever part of it is ours.
    const double now = emscripten_get_now();
    const double last = lastFrameMs_;
    lastFrameMs_ = now;
    if (!options_.adaptQuality || !governorStarted_ || last <= 0.0) return;
    if (!governor_.AddFrame(static_cast<float>((now - last) / 1000.0))) return;
    const QualityGovernor::Level& level = governor_.Current();
    renderer_->shadowMapSize = level.shadowMapSize;
    Log::Info("quality: render scale {:.2f}, shadow map {}", level.renderScale, level.shadowMapSize);
}

void WebBackend::Frame(void* data) {
    auto& self = *static_cast<WebBackend*>(data);
    self.GovernQuality();
    self.UpdateScreen();
    self.engine_.Tick();
    self.FetchFontFallbackWhenWanted();
    if (self.afterFrame_) self.afterFrame_();
}

void WebBackend::FetchFontFallbackWhenWanted() {
    if (fontFetchStarted_ || !renderer_->Font().Wanted()) return;
    fontFetchStarted_ = true;
    // The backend lives as long as the page, so it can be the callbacks' argument.
    emscripten_async_wget_data(
        options_.fontFallbackUrl.c_str(), this,
        [](void* arg, void* bytes, int size) {
            auto& self = *static_cast<WebBackend*>(arg);
            const bool joined = self.renderer_->Font().AddBaked(
                std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(size > 0 ? size : 0)));
            if (!joined) self.renderer_->Font().StopExpecting();
        },
        [](void* arg) {
            auto& self = *static_cast<WebBackend*>(arg);
            Log::Warning("WebBackend: the glyphs at '{}' could not be fetched; '?' is drawn for them", self.options_.fontFallbackUrl);
            self.renderer_->Font().StopExpecting();
        });
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void platform_web_page_hide() { platform::WebBackendEvents::PageHide(); }
