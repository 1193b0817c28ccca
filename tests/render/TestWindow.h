// Opens a render test's window on the virtual display. Without a display the test is skipped, unless the test
// run promised one (AGRIMO_RENDER_REQUIRE_DISPLAY=1, set when ctest starts the tests under xvfb-run), where it
// fails. Call from SetUp and check IsSkipped() in the test.
#pragma once

#include "platform/backend/GlfwBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform::test {

inline void OpenTestWindow(GlfwBackend& backend, int width, int height) {
    GlfwBackend::Options options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    std::string error;
    if (backend.Open(options, error)) return;
    const char* require = std::getenv("AGRIMO_RENDER_REQUIRE_DISPLAY");
    if (require && std::string(require) == "1") FAIL() << "a display was promised but " << error;
    GTEST_SKIP() << "no display (" << error << "); install Xvfb (xvfb-run) to run the render tests";
}

}  // namespace platform::test
