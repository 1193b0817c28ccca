/*
 * Builds sequences out of tweens, intervals and callbacks, then steps a manual clock in frames of
 * 1/16 second and checks values at exact times. One test plays a timeline to its natural end, one
 * ends it early through the handle, and one has a callback end it from inside. Callbacks write to
 * a log or bump counters, so their order and number can be compared.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/TweenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace tweentest;

using TweenSequence = TweenFixture;

TEST_F(TweenSequence, Sequence_PlaysAppendJoinIntervalAndCallbacksOnOneTimeline) {
    std::vector<std::string> log;
    // Timeline in seconds: first move and joined scale 0 to 1, interval 1 to 1.5, callback at 1.5,
    // second move 1.5 to 2.5. InsertCallback takes an absolute time, so it fires at 0.25 although
    // it is added last, and it does not lengthen the total of 2.5.
    SequenceHandle seq = tweens.Sequence()
                             .Append(tweens.LocalMoveX(obj, 1.f, 1.f).SetEase(Ease::Linear))
                             .Join(tweens.Scale(obj, 2.f, 1.f).SetEase(Ease::Linear))
                             .AppendInterval(0.5f)
                             .AppendCallback([&] { log.push_back("callback"); })
                             .Append(tweens.LocalMoveX(obj, 3.f, 1.f).SetEase(Ease::Linear))
                             .InsertCallback(0.25f, [&] { log.push_back("inserted"); })
                             .OnComplete([&] { log.push_back("complete"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    auto x = [&] { return obj.GetTransform().LocalPosition().x; };

    Run(0.5);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    EXPECT_FLOAT_EQ(obj.GetTransform().LocalScale().y, 1.5f) << "the joined tween plays alongside";
    EXPECT_EQ(log, std::vector<std::string>{"inserted"});
    // Now at 1.375, inside the interval; the next 0.125 lands exactly on the callback at 1.5.
    Run(0.875);
    EXPECT_FLOAT_EQ(x(), 1.f) << "held during the interval";
    EXPECT_EQ(log.size(), 1u);
    Run(0.125);
    EXPECT_EQ(log.back(), "callback");
    Run(0.5);
    EXPECT_FLOAT_EQ(x(), 2.f) << "the second move starts from where the first ended";
    Run(0.5);
    EXPECT_FLOAT_EQ(x(), 3.f);
    EXPECT_EQ(log, (std::vector<std::string>{"inserted", "callback", "complete"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenSequence, Sequence_KillOrCompleteReachesItsTweens) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        // A fresh engine for each pass, shadowing the fixture's, keeps positions and active tweens
        // of one pass out of the next.
        Engine engine{std::make_unique<ManualClock>()};
        Tweens& tweens = engine.GetService<Tweens>();
        SceneObject& o = engine.CreateObject("o");
        std::vector<std::string> log;
        TweenHandle first = tweens.LocalMoveX(o, 1.f, 1.f).OnKill([&] { log.push_back("first.kill"); });
        TweenHandle second =
            tweens.LocalMoveY(o, 1.f, 1.f).OnComplete([&] { log.push_back("second.complete"); });
        SequenceHandle seq = tweens.Sequence()
                                 .Append(first)
                                 .Append(second)
                                 .AppendCallback([&] { log.push_back("callback"); })
                                 .OnComplete([&] { log.push_back("complete"); })
                                 .OnKill([&] { log.push_back("kill"); });
        engine.StepSeconds(0.5, kDt);
        // Half a second in, the first tween is midway and the second has not begun. Completing
        // must carry both to their ends and fire what was still due, in timeline order, before the
        // sequence's own complete and kill; a plain kill skips to the kill callbacks.
        seq.Kill(complete);
        EXPECT_FALSE(first.IsActive());
        EXPECT_FALSE(second.IsActive());
        if (complete) {
            EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec3(1, 1, 0));
            EXPECT_EQ(log, (std::vector<std::string>{"first.kill", "second.complete", "callback", "complete",
                                                     "kill"}));
        } else {
            EXPECT_EQ(o.GetTransform().LocalPosition().y, 0.f);
            EXPECT_EQ(log, (std::vector<std::string>{"first.kill", "kill"}));
        }
        const glm::vec3 at = o.GetTransform().LocalPosition();
        // Two seconds is more than the 1.5 that were left, so a tween that survived the kill would
        // show up as movement.
        engine.StepSeconds(2.0, kDt);
        EXPECT_EQ(o.GetTransform().LocalPosition(), at);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenSequence, Sequence_KilledByItsOwnCallbackEndsThere) {
    int completes = 0, kills = 0;
    // Declared before it is assigned because the callback captures it by reference and needs the
    // finished handle when it runs.
    SequenceHandle seq;
    seq = tweens.Sequence()
              .Append(tweens.LocalMoveX(obj, 1.f, 0.125f))
              .AppendCallback([&] { seq.Kill(); })
              .OnComplete([&] { ++completes; })
              .OnKill([&] { ++kills; });
    Run(0.5);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
