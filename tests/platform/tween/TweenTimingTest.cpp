/*
 * Checks when tweens start, loop and finish, by stepping a manual clock to chosen times and
 * reading the value or position there. The frame length of 1/16 second is a power of two, so tests
 * can stop exactly one frame before an event, see that nothing has happened, and step once more to
 * see it. Counters raised by callbacks show that an event came once and not again later.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/TweenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace tweentest;

using TweenTiming = TweenFixture;

TEST_F(TweenTiming, Loops_RestartAndYoyoAndCompleteOnceAfterTheLast) {
    struct Sample {
        double at;
        float value;
    };
    struct Case {
        std::string name;
        int loops;
        LoopType type;
        std::vector<Sample> samples;
        double completesAt;  // < 0: never
        float end;
    };
    // All loops last one second and run linearly from 0 to 1. Yoyo runs odd loops backwards,
    // counting from 0: at 7.25 loop 7 is a quarter done, giving 1 - 0.25 = 0.75, while at 100.25
    // loop 100 runs forwards and gives 0.25. Two yoyo loops therefore end at 0 and three at 1.
    const std::vector<Case> cases = {
        {"restart x3", 3, LoopType::Restart, {{0.25, 0.25f}, {1.25, 0.25f}, {2.5, 0.5f}}, 3.0, 1.f},
        {"yoyo x2", 2, LoopType::Yoyo, {{0.25, 0.25f}, {1.25, 0.75f}, {1.75, 0.25f}}, 2.0, 0.f},
        {"yoyo x3", 3, LoopType::Yoyo, {{1.25, 0.75f}, {2.25, 0.25f}}, 3.0, 1.f},
        {"restart for ever", -1, LoopType::Restart, {{0.5, 0.5f}, {7.25, 0.25f}, {100.5, 0.5f}}, -1.0, 0.f},
        {"yoyo for ever", -1, LoopType::Yoyo, {{0.5, 0.5f}, {7.25, 0.75f}, {100.25, 0.25f}}, -1.0, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine{std::make_unique<ManualClock>()};
        Tweens& tweens = engine.GetService<Tweens>();
        SceneObject& o = engine.CreateObject("o");
        // Starts outside the range 0 to 1, so a setter that was not called cannot pass for a
        // sample.
        float value = -1.f;
        int starts = 0, completes = 0;
        TweenHandle tween = tweens.Float(o, 0.f, 1.f, 1.f, [&](float v) { value = v; })
                                .SetEase(Ease::Linear)
                                .SetLoops(c.loops, c.type)
                                .OnStart([&] { ++starts; })
                                .OnComplete([&] { ++completes; });
        double now = 0;
        for (const Sample& s : c.samples) {
            // Sample times are absolute, so each step covers just the gap since the last one;
            // samples must be in ascending order.
            engine.StepSeconds(s.at - now, kDt);
            now = s.at;
            EXPECT_NEAR(value, s.value, 1e-5f) << "at " << s.at;
        }
        // Looping does not count as starting again.
        EXPECT_EQ(starts, 1);
        if (c.completesAt < 0) {
            EXPECT_TRUE(tween.IsActive());
            EXPECT_EQ(completes, 0);
            continue;
        }
        // Stops one frame short of the end. For three restart loops that is 3 - 0.0625 - 2.5 =
        // 0.4375 seconds, or 7 frames. The last sample has to lie before this point.
        engine.StepSeconds(c.completesAt - kDt - now, kDt);
        EXPECT_EQ(completes, 0) << "one frame before the end of the last loop";
        engine.StepFrames(1, kDt);
        EXPECT_EQ(completes, 1);
        EXPECT_FLOAT_EQ(value, c.end);
        engine.StepSeconds(2.0, kDt);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTiming, Delay_StartValuesAreReadWhenTheDelayEnds) {
    int starts = 0;
    tweens.Move(obj, {10, 0, 0}, 1.f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Run(0.25);
    obj.GetTransform().SetPosition({4, 0, 0});
    // Elapsed time is 0.4375, the last frame before the 0.5 delay runs out.
    Run(0.1875);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(obj.GetTransform().Position(), glm::vec3(4, 0, 0)) << "nothing is written during the delay";
    // Now at 1.0, half a second into the move: 4 + (10 - 4) * 0.5 = 7. Had the start been read
    // when the tween was created, the result would be 5.
    Run(0.5625);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(obj.GetTransform().Position().x, 7.f, 1e-5f) << "halfway from where it was when it started";
    Run(0.5);
    EXPECT_EQ(obj.GetTransform().Position(), glm::vec3(10, 0, 0));
}

TEST_F(TweenTiming, RealTime_RunsWhileGameTimeIsStopped) {
    // With a scale of 0 the frames still pass in real time but add nothing to game time.
    engine.GetTime().SetTimeScale(0.f);
    int realCalls = 0, gameCalls = 0;
    tweens.DelayedCall(
        0.5f, [&] { ++realCalls; }, TimeMode::Real);
    tweens.DelayedCall(0.5f, [&] { ++gameCalls; });
    SceneObject& realMover = engine.CreateObject("real");
    tweens.MoveX(obj, 4.f, 1.f);
    tweens.MoveX(realMover, 4.f, 1.f).SetTimeMode(TimeMode::Real);

    Run(0.4375);
    EXPECT_EQ(realCalls, 0);
    Run(0.0625);
    EXPECT_EQ(realCalls, 1);
    Run(1.0);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
    EXPECT_EQ(obj.GetTransform().Position(), glm::vec3(0.f)) << "game time stood still";
    EXPECT_EQ(realMover.GetTransform().Position(), glm::vec3(4, 0, 0));

    // The stopped call has used none of its delay, so 0.25 real seconds at double speed make up
    // the whole 0.5.
    engine.GetTime().SetTimeScale(2.f);
    Run(0.25);
    EXPECT_EQ(gameCalls, 1) << "half a second of game time in a quarter of real time";
}
