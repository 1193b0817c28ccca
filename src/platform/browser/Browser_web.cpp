// Web build: an accepted address opens in a new tab of the page's browser, without access back to the
// application's page (noopener). A browser may block the tab when no touch came shortly before.
#include "platform/browser/Browser.h"

#include "platform/log/Log.h"

#include <emscripten/emscripten.h>

#include <string>

namespace {
EM_JS(int, platform_browser_open_tab, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        // With noopener the browser hands back no window even on success, so only a thrown error fails.
        return 1;
    } catch (e) {
        return 0;
    }
});
}  // namespace

namespace platform {

Browser::Browser() = default;

bool Browser::OpenUrl(std::string_view url) {
    if (!CheckBeforeOpening(url)) return false;
    const std::string text(url);
    if (platform_browser_open_tab(text.c_str()) != 0) return true;
    Log::Warning("browser: the page could not open a new tab");
    return false;
}

bool SpawnDetached(const LaunchCommand&) {
    return false;
}

}  // namespace platform
