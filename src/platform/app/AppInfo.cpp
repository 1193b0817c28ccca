/*
 * Hands out the build's version macro as a view, so callers own nothing.
 */
#include "platform/app/AppInfo.h"

#ifndef AGRIMO_APP_VERSION
#error "AGRIMO_APP_VERSION must be defined by the build (the agrimo_platform target defines it)"
#endif

namespace platform {

std::string_view AppInfo::Version() {
    return AGRIMO_APP_VERSION;
}

}  // namespace platform
