// Facts about the running application that come from the build.
#pragma once

#include <string_view>

namespace platform {

class AppInfo {
public:
    // The application's version string: the CMake project version ("0.4"). Saves are gated on it.
    static std::string_view Version();
};

}  // namespace platform
