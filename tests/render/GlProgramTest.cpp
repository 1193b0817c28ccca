// Programs are handed to the driver at once and asked about only when first needed: several build together,
// and a shader that does not compile or a pair that does not link still leaves an invalid program and a log
// line naming it and what failed.
#include "RenderTestScene.h"

#include "platform/log/Log.h"
#include "platform/render/gl/GlProgram.h"

#include <array>

namespace platform::test {
namespace {

constexpr const char* kVertex = R"(#version 300 es
uniform vec2 uOffset;
out vec2 vUv;
void main() { vUv = uOffset; gl_Position = vec4(uOffset, 0.0, 1.0); })";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uTint;
in vec2 vUv;
out vec4 color;
void main() { color = uTint * vec4(vUv, 1.0, 1.0); })";
constexpr const char* kBrokenFragment = R"(#version 300 es
precision mediump float;
out vec4 color;
void main() { color = undeclared; })";
// Reads a varying no vertex shader above writes under this name: compiles, does not link.
constexpr const char* kUnmatchedFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
out vec4 color;
void main() { color = vec4(vNormal, 1.0); })";

class GlProgramTest : public RenderScene {};

TEST_F(GlProgramTest, ProgramsBuiltTogetherAreAllValidWhenFirstUsed) {
    if (IsSkipped()) return;
    std::array<GlProgram, 4> programs;
    for (GlProgram& p : programs) p.Build("together", kVertex, kFragment);
    for (GlProgram& p : programs) {
        EXPECT_GE(p.Uniform("uTint"), 0);
        EXPECT_EQ(p.Uniform("uMissing"), -1);
        EXPECT_TRUE(p.Valid());
        EXPECT_NE(p.Id(), 0u);
    }
    GlProgram moved = std::move(programs[0]);
    EXPECT_TRUE(moved.Valid());
    EXPECT_FALSE(programs[0].Valid());
}

TEST_F(GlProgramTest, AFailedBuildLeavesAnInvalidProgramAndSaysWhy) {
    if (IsSkipped()) return;
    struct Case {
        const char* name;
        const char* fragment;
        const char* logged;
    };
    const Case cases[] = {
        {"broken", kBrokenFragment, "GL program 'broken': fragment shader does not compile"},
        {"unmatched", kUnmatchedFragment, "GL program 'unmatched' does not link"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        GlProgram p;
        p.Build(c.name, kVertex, c.fragment);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.name << ": nothing is known before the program is needed";
        EXPECT_EQ(p.Uniform("uTint"), -1) << c.name;
        EXPECT_FALSE(p.Valid()) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name << ": said once";
        p.Use();  // an invalid program is used as none
    }
}

TEST_F(GlProgramTest, BuildingAgainReplacesTheProgram) {
    if (IsSkipped()) return;
    LogCapture log;
    GlProgram p;
    p.Build("first", kVertex, kBrokenFragment);
    p.Build("second", kVertex, kFragment);
    EXPECT_TRUE(p.Valid());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the replaced build is not asked about";
}

}  // namespace
}  // namespace platform::test
