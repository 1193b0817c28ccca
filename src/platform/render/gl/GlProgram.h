// A linked GLSL ES 3.00 program and its uniform locations. Move-only; deletes the program when destroyed, so
// it must die while its GL context is still current.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& o) noexcept;
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Hands the sources to the driver to compile and link, and returns at once: whether they built is asked
    // only when the program is first needed (Valid, Id, Use, Uniform), so a driver that compiles on threads
    // of its own builds several programs at once while the caller gets on with other work. A failure is then
    // logged with the compiler's message and the program's name, and the program stays invalid.
    void Build(std::string_view name, const char* vertexSource, const char* fragmentSource);
    bool Valid() { return Finish() != 0; }
    unsigned Id() { return Finish(); }
    void Use();
    // -1 for a uniform the program does not have (GL ignores writes to -1).
    int Uniform(const char* name);

private:
    // The program once its build is known; 0 when it failed.
    unsigned Finish();
    void Release();

    unsigned id_ = 0;
    // Set while a build is under way: its shaders and name, for the checks and the messages.
    unsigned vertex_ = 0, fragment_ = 0;
    std::string name_;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace platform
