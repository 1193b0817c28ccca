// The game's executable. Until the window backend exists it runs the engine headless for a few seconds.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <cstdio>

int main() {
    platform::Engine engine;
    platform::HeadlessBackend backend(engine);
    platform::Log::Info("agrimo: no window yet, running headless for 3 seconds");
    backend.Run(3.0, 1.0 / 60.0);
    backend.Quit();
    std::printf("agrimo: ran %lld frames headless\n", static_cast<long long>(engine.GetTime().FrameCount()));
    return 0;
}
