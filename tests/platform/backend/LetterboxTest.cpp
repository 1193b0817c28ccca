#include "platform/backend/Letterbox.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Letterbox_Fit, KeepsTheAspectCentredInAnyWindow) {
    struct Case {
        glm::ivec2 framebuffer;
        float aspect;
        glm::ivec4 expected;
    };
    const Case cases[] = {
        {{540, 960}, 9.f / 16.f, {0, 0, 540, 960}},       // exact fit
        {{1080, 960}, 9.f / 16.f, {270, 0, 540, 960}},    // wide window: bars left and right
        {{540, 1200}, 9.f / 16.f, {0, 120, 540, 960}},    // tall window: bars above and below
        {{541, 960}, 9.f / 16.f, {0, 0, 540, 960}},       // odd leftover pixel stays on the right
        {{0, 0}, 9.f / 16.f, {0, 0, 1, 1}},               // iconified: never an empty screen
        {{800, 600}, 0.f, {0, 0, 800, 600}},              // no aspect: the whole window
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Letterbox::Fit(c.framebuffer, c.aspect), c.expected)
            << c.framebuffer.x << "x" << c.framebuffer.y << " aspect " << c.aspect;
    }
}

}  // namespace
}  // namespace platform
