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

    // Compiles and links; on failure logs the compiler's message with the program's name and returns false.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource);
    bool Valid() const { return id_ != 0; }
    unsigned Id() const { return id_; }
    void Use() const;
    // -1 for a uniform the program does not have (GL ignores writes to -1).
    int Uniform(const char* name);

private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace platform
