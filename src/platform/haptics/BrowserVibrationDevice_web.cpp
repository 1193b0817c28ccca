/*
 * Forwards a pulse's duration to the browser through an inline JavaScript function, doing nothing
 * where vibration is unsupported.
 */
#include "platform/haptics/BrowserVibrationDevice.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, agrimo_vibrate, (int milliseconds), {
    if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") {
        // An exception thrown by the browser is dropped here.
        try { navigator.vibrate(milliseconds); } catch (e) {}
    }
});

}  // namespace

namespace platform {

void BrowserVibrationDevice::Vibrate(const std::string& /*name*/, int milliseconds) { agrimo_vibrate(milliseconds); }

}  // namespace platform
