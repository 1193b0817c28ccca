/*
 * Searches the Web Audio contexts held by emscripten's OpenAL, either to resume the suspended ones
 * or to report whether one is suspended; muting library output does nothing here.
 */
#include "platform/audio/AudioContext.h"

#include <emscripten/emscripten.h>

namespace {

// emscripten's OpenAL keeps each context's Web Audio context in AL.contexts.
EM_JS(void, agrimo_audio_resume, (), {
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (var id in AL.contexts) {
        var ctx = AL.contexts[id];
        if (ctx && ctx.audioCtx && ctx.audioCtx.state === "suspended") ctx.audioCtx.resume();
    }
});

// Without OpenAL or a context the answer is 0, so a page that has opened no device does not count
// as suspended.
EM_JS(int, agrimo_audio_suspended, (), {
    if (typeof AL === "undefined" || !AL.contexts) return 0;
    for (var id in AL.contexts) {
        var ctx = AL.contexts[id];
        if (ctx && ctx.audioCtx && ctx.audioCtx.state === "suspended") return 1;
    }
    return 0;
});

}  // namespace

namespace platform::audio_context {

void Resume() { agrimo_audio_resume(); }
bool IsSuspended() { return agrimo_audio_suspended() != 0; }
void MuteLibraryOutput() {}
void RestoreLibraryOutput() {}

}  // namespace platform::audio_context
