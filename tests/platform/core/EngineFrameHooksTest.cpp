/*
 * Logs one letter per hook call to check the order of hooks within a frame and what happens when
 * hooks are added or removed, both between frames and while their phase runs. The phase decides
 * before the order of registration: "end" is registered first and still logged last.
 */
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

TEST(FrameHooks, RemovedHooksStopAtOnceAndHooksAddedWhileRunningStartNextFrame) {
    std::vector<std::string> log;
    Engine engine{std::make_unique<ManualClock>()};
    Engine::HookId c = 0;
    Engine::HookId x = 0;
    bool armed = false;
    engine.AddFrameHook(FramePhase::EndOfFrame, [&] { log.push_back("end"); });
    x = engine.AddFrameHook(FramePhase::Input, [&] { log.push_back("x"); });
    engine.AddFrameHook(FramePhase::Input, [&] {
        log.push_back("a");
        // Captured by reference, because c gets its id only after this hook is registered; zero
        // stands for nothing to remove.
        if (c != 0) engine.RemoveFrameHook(c);  // a later hook of the same phase, while the phase runs
        c = 0;
        if (!armed) return;
        armed = false;
        engine.RemoveFrameHook(x);  // an earlier one, which has run in this frame
        engine.AddFrameHook(FramePhase::Input, [&] { log.push_back("d"); });
    });
    const Engine::HookId b = engine.AddFrameHook(FramePhase::Input, [&] { log.push_back("b"); });
    engine.AddFrameHook(FramePhase::Input, nullptr);  // an empty hook is never called
    c = engine.AddFrameHook(FramePhase::Input, [&] { log.push_back("c"); });
    engine.AddFrameHook(FramePhase::Input, [&] { log.push_back("e"); });

    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "a", "b", "e", "end"}));
    log.clear();
    engine.RemoveFrameHook(b);  // between frames
    // Armed for one frame: x has already run in it, so it is logged once more, while d waits for
    // the next.
    armed = true;
    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "a", "e", "end"}));
    log.clear();
    engine.StepFrames(2, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "e", "d", "end", "a", "e", "d", "end"}));
}
