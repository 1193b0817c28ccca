/*
 * Compiles and links a shader pair in two steps, so that the caller does not wait for the driver.
 * Build() only issues the commands; the first use goes through Finish(), which asks for the
 * result, logs any failure and drops the shader objects. A non-zero vertex_ marks a build whose
 * result has not been asked for yet. Uniform locations are cached per build and cleared by
 * Release().
 */
#include "platform/render/gl/GlProgram.h"

#include "platform/log/Log.h"
#include "platform/render/gl/GlApi.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {
// Must run before the object is deleted, as the log goes with it.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length counts the terminating zero and is 0 when there is no log; at least one
    // zero byte is kept so the result is then an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return log.data();
}

// Does not check the compile status here, because that query would wait for the compiler.
GLuint Shader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}
}  // namespace

GlProgram::~GlProgram() { Release(); }

GlProgram::GlProgram(GlProgram&& o) noexcept
    : id_(o.id_), vertex_(o.vertex_), fragment_(o.fragment_), name_(std::move(o.name_)), uniforms_(std::move(o.uniforms_)) {
    // With its ids at 0, the moved-from program deletes nothing when destroyed. A build still
    // under way moves along with its shaders.
    o.id_ = o.vertex_ = o.fragment_ = 0;
}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        Release();
        id_ = o.id_;
        vertex_ = o.vertex_;
        fragment_ = o.fragment_;
        name_ = std::move(o.name_);
        uniforms_ = std::move(o.uniforms_);
        o.id_ = o.vertex_ = o.fragment_ = 0;
    }
    return *this;
}

// Also abandons a build under way. Deleting an attached shader only marks it, and it goes once the
// program is deleted. The name is kept.
void GlProgram::Release() {
    if (vertex_) glDeleteShader(vertex_);
    if (fragment_) glDeleteShader(fragment_);
    if (id_) glDeleteProgram(id_);
    id_ = vertex_ = fragment_ = 0;
    uniforms_.clear();
}

void GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    Release();
    name_ = name;
    vertex_ = Shader(GL_VERTEX_SHADER, vertexSource);
    fragment_ = Shader(GL_FRAGMENT_SHADER, fragmentSource);
    id_ = glCreateProgram();
    glAttachShader(id_, vertex_);
    glAttachShader(id_, fragment_);
    glLinkProgram(id_);
}

unsigned GlProgram::Finish() {
    // Either the result is already known or nothing was built. After a failure id_ is 0, so the
    // errors are logged once per build.
    if (!vertex_) return id_;
    // The first question about the build waits for it; a failed link is explained by the shader that failed.
    GLint linked = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &linked);
    if (!linked) {
        bool shaderFailed = false;
        for (const auto& [shader, kind] : {std::pair{vertex_, "vertex"}, std::pair{fragment_, "fragment"}}) {
            GLint compiled = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
            if (compiled) continue;
            shaderFailed = true;
            Log::Error("GL program '{}': {} shader does not compile: {}", name_, kind, InfoLog(shader, false));
        }
        // The link log is used only when both shaders compiled; otherwise the link failed because
        // of them and their own logs say more.
        if (!shaderFailed) Log::Error("GL program '{}' does not link: {}", name_, InfoLog(id_, true));
        Release();
        return 0;
    }
    // The linked program no longer needs its shaders, and clearing the ids marks the build as
    // finished.
    glDeleteShader(vertex_);
    glDeleteShader(fragment_);
    vertex_ = fragment_ = 0;
    return id_;
}

void GlProgram::Use() { glUseProgram(Finish()); }

// Misses are cached as -1 too, so the driver is asked about each name once per build.
int GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const unsigned id = Finish();
    int location = id ? glGetUniformLocation(id, name) : -1;
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace platform
