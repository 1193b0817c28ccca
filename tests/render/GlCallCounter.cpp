/*
 * Each wrapper below shadows a GL draw function of the same name, adds one to a shared counter and
 * forwards its arguments unchanged. The real function is looked up on a wrapper's first call and
 * kept for later ones. Readers get the running total, which is never reset, so the draws of one
 * frame are the difference between two readings.
 */
#include "GlCallCounter.h"

#include "platform/render/gl/GlApi.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform::test {
namespace {

std::atomic<long> draws{0};

// The library's own entry point of that name, found past this executable's definition.
template <class F>
F Next(const char* name) {
    // RTLD_NEXT searches only the objects loaded after this one; a default lookup could return the
    // wrapper itself and recurse without end.
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "GlCallCounter: no %s in the GL library\n", name);
        std::abort();
    }
    // The cast is unchecked, so F must match the GL function's exact signature.
    return reinterpret_cast<F>(f);
}

}  // namespace

long GlDrawCalls() { return draws.load(); }

}  // namespace platform::test

using platform::test::Next;

extern "C" {

GL_APICALL void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto real = Next<void(GL_APIENTRY*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    // Counted before forwarding, so a call that GL rejects with an error counts too.
    ++platform::test::draws;
    real(mode, first, count);
}

GL_APICALL void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static const auto real = Next<void(GL_APIENTRY*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    ++platform::test::draws;
    real(mode, count, type, indices);
}

GL_APICALL void GL_APIENTRY glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
    static const auto real =
        Next<void(GL_APIENTRY*)(GLenum, GLint, GLsizei, GLsizei)>("glDrawArraysInstanced");
    // One call adds one whatever `instances` is: 40 instances still add 1.
    ++platform::test::draws;
    real(mode, first, count, instances);
}

GL_APICALL void GL_APIENTRY glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                                    GLsizei instances) {
    static const auto real =
        Next<void(GL_APIENTRY*)(GLenum, GLsizei, GLenum, const void*, GLsizei)>("glDrawElementsInstanced");
    ++platform::test::draws;
    real(mode, count, type, indices, instances);
}

GL_APICALL void GL_APIENTRY glDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                                const void* indices) {
    static const auto real =
        Next<void(GL_APIENTRY*)(GLenum, GLuint, GLuint, GLsizei, GLenum, const void*)>("glDrawRangeElements");
    ++platform::test::draws;
    real(mode, start, end, count, type, indices);
}

}  // extern "C"
