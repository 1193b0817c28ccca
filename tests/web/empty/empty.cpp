// The floor the game's page is measured against: a WebGL 2 page built with the game's flags that clears its
// canvas on every animation frame and reports its first one the way the game's page does.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace {

EM_JS(void, empty_page_first_frame, (), {
    if (typeof Module.onFirstFrame === "function") Module.onFirstFrame();
});

int frames = 0;

void Frame() {
    glClearColor(0.42f, 0.7f, 0.29f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (++frames == 1) empty_page_first_frame();
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.alpha = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    return 0;
}
