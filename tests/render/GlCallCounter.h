// Counts the draw calls that reach the OpenGL ES library, independently of the renderer's own counters: the
// render tests' executable defines the GL draw entry points itself, counts each call and hands it on to the
// library's own function.
#pragma once

namespace platform::test {

// Draw calls (glDrawArrays, glDrawElements and their instanced forms) since the process started.
long GlDrawCalls();

}  // namespace platform::test
