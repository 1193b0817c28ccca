// Web build: opening a tab comes with a later change; until then no address is opened.
#include "platform/browser/Browser.h"

#include "platform/log/Log.h"

namespace platform {

Browser::Browser() = default;

bool Browser::OpenUrl(std::string_view url) {
    if (!IsAcceptedUrl(url)) return false;
    Log::Warning("browser: opening web pages is not available in the web build yet");
    return false;
}

bool SpawnDetached(const LaunchCommand&) {
    return false;
}

}  // namespace platform
