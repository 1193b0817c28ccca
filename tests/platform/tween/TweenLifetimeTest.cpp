/*
 * Checks when tweens end and what still runs when they do: kills through handles, targets, trees
 * or the whole service, destroyed targets, reused slots, a growing store and callbacks that change
 * the set of tweens in mid-step. Tests record callbacks in logs or counters, then step the engine
 * further to see that an ended tween stays ended. Handles are kept past the end of their tweens on
 * purpose, because they must go quiet and never reach a later tween in the same place.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/TweenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace platform;
using namespace tweentest;

using TweenLifetime = TweenFixture;

TEST_F(TweenLifetime, Kill_WithOrWithoutCompletion) {
    struct Case {
        std::string name;
        bool complete;
        // The ways that return a count check it inside the lambda, so the table needs no extra
        // column for it.
        std::function<void(Tweens&, SceneObject&, TweenHandle&)> kill;
    };
    const std::vector<Case> cases = {
        {"handle", false, [](Tweens&, SceneObject&, TweenHandle& h) { h.Kill(); }},
        {"handle complete", true, [](Tweens&, SceneObject&, TweenHandle& h) { h.Complete(); }},
        {"target", false, [](Tweens& t, SceneObject& o, TweenHandle&) { EXPECT_EQ(t.Kill(o), 1); }},
        {"target complete", true,
         [](Tweens& t, SceneObject& o, TweenHandle&) { EXPECT_EQ(t.Kill(o, true), 1); }},
        {"all", false, [](Tweens& t, SceneObject&, TweenHandle&) { EXPECT_EQ(t.KillAll(), 1); }},
        {"all complete", true, [](Tweens& t, SceneObject&, TweenHandle&) { EXPECT_EQ(t.KillAll(true), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine{std::make_unique<ManualClock>()};
        Tweens& tweens = engine.GetService<Tweens>();
        SceneObject& o = engine.CreateObject("o");
        std::vector<std::string> log;
        TweenHandle h = tweens.Move(o, {8, 0, 0}, 1.f)
                            .SetEase(Ease::Linear)
                            .OnComplete([&] { log.push_back("complete"); })
                            .OnKill([&] { log.push_back("kill"); });
        // A quarter of a linear move to 8 puts the object at 2. A plain kill leaves it there,
        // while a completing kill first takes it to 8.
        engine.StepSeconds(0.25, kDt);
        c.kill(tweens, o, h);
        const glm::vec3 expected = c.complete ? glm::vec3(8, 0, 0) : glm::vec3(2, 0, 0);
        EXPECT_EQ(o.GetTransform().Position(), expected);
        // Completion comes before the kill callback, and the kill callback runs in both cases.
        const std::vector<std::string> expectedLog =
            c.complete ? std::vector<std::string>{"complete", "kill"} : std::vector<std::string>{"kill"};
        EXPECT_EQ(log, expectedLog);
        EXPECT_FALSE(h.IsActive());
        // Steps past the tween's original end, where a tween that was still alive would write
        // again or call back a second time.
        engine.StepSeconds(1.0, kDt);
        EXPECT_EQ(o.GetTransform().Position(), expected) << "a killed tween writes nothing more";
        EXPECT_EQ(log.size(), c.complete ? 2u : 1u);
    }
}

TEST_F(TweenLifetime, Kill_ReachesOnlyTheTargetOrItsTree) {
    SceneObject& child = engine.CreateObject("child", &obj);
    SceneObject& other = engine.CreateObject("other");
    auto startAll = [&] {
        tweens.LocalMoveX(obj, 1.f, 1.f);
        tweens.LocalMoveX(child, 1.f, 1.f);
        tweens.LocalMoveX(other, 1.f, 1.f);
    };
    startAll();
    EXPECT_EQ(tweens.Kill(obj), 1);
    EXPECT_FALSE(tweens.IsTweening(obj));
    EXPECT_TRUE(tweens.IsTweening(child));
    EXPECT_TRUE(tweens.IsTweening(other));
    // Clears the tweens left on child and other; otherwise the tree below would hold three tweens,
    // two of them on child, and not two.
    tweens.KillAll();

    startAll();
    EXPECT_EQ(tweens.KillTree(obj), 2);
    EXPECT_FALSE(tweens.IsTweening(child));
    EXPECT_TRUE(tweens.IsTweening(other));
}

// A subtree smaller than the set of live tweens is looked up object by object, a larger one is matched from
// the tweens' side: either way exactly the subtree's tweens end, in the order they were made, and the rest
// run on.
TEST(TweenKillTree, StopsTheSubtreesTweensInRunOrderAndLeavesTheOthers) {
    // The tree has 1 + 4 * (1 + 3) = 17 objects, 11 of them with a tween. With 40 outsiders 41
    // more tweens run, 52 in all, so the tree is the smaller side; with none only the bystander's
    // is added, 12 in all, so the tweens are the smaller side.
    for (int outsiders : {40, 0}) {
        SCOPED_TRACE(outsiders);
        Engine engine{std::make_unique<ManualClock>()};
        Tweens& tweens = engine.GetService<Tweens>();
        SceneObject& root = engine.CreateObject("root");
        // Parents come before their children here, and the position in this list later serves as
        // the id of a tween.
        std::vector<SceneObject*> inside{&root};
        for (int i = 0; i < 4; ++i) {
            SceneObject& branch = engine.CreateObject("branch", &root);
            inside.push_back(&branch);
            for (int j = 0; j < 3; ++j) inside.push_back(&engine.CreateObject("leaf", &branch));
        }
        SceneObject& bystander = engine.CreateObject("bystander");
        std::vector<SceneObject*> others{&bystander};
        for (int i = 0; i < outsiders; ++i) others.push_back(&engine.CreateObject("other", &bystander));

        // Made leaves first, so that run order differs from the tree's order; every third object has none.
        std::vector<int> killed;
        int expectedKills = 0;
        for (std::size_t k = inside.size(); k-- > 0;) {
            // Leaves out positions 1, 4, 7, 10, 13 and 16. Positions 1 and 13 are branches whose
            // leaves do have tweens, so the search must go on below an object that has none
            // itself.
            if (k % 3 == 1) continue;
            const int id = static_cast<int>(k);
            // The id is captured by value, as it changes with each turn of the loop, while the
            // list is shared by reference.
            tweens.LocalMoveX(*inside[k], 1.f, 1.f).OnKill([&killed, id] { killed.push_back(id); });
            ++expectedKills;
        }
        // Linear, so that their position can be foretold after the kill: 0.25 s before it and 0.25
        // s after it make 0.5.
        for (SceneObject* o : others) tweens.LocalMoveX(*o, 1.f, 1.f).SetEase(Ease::Linear);
        engine.StepSeconds(0.25, kDt);

        EXPECT_EQ(tweens.KillTree(root), expectedKills);
        std::vector<int> inRunOrder = killed;
        // Tweens were made from the highest id down, so run order is descending; sorting a copy
        // that way and finding no difference proves the order of the kill callbacks.
        std::sort(inRunOrder.begin(), inRunOrder.end(), std::greater<>());
        EXPECT_EQ(killed, inRunOrder);
        EXPECT_EQ(static_cast<int>(killed.size()), expectedKills);
        for (SceneObject* o : inside) EXPECT_FALSE(tweens.IsTweening(*o)) << o->Name();

        // The root is position 0 and so has a tween, which makes it a fit witness for movement
        // stopping.
        const float before = root.GetTransform().LocalPosition().x;
        EXPECT_GT(before, 0.f);
        engine.StepSeconds(0.25, kDt);
        EXPECT_EQ(root.GetTransform().LocalPosition().x, before) << "a killed tween writes nothing more";
        for (SceneObject* o : others) {
            EXPECT_TRUE(tweens.IsTweening(*o));
            EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 0.5f) << "the others run on";
        }
        // A second call finds nothing left in the tree, so ended tweens are not counted again.
        EXPECT_EQ(tweens.KillTree(root), 0);
    }
}

TEST_F(TweenLifetime, TargetDestroyed_EndsTheTweenSilently) {
    SceneObject& child = engine.CreateObject("child", &obj);
    // callbacks gathers the completions and kills that must not happen, so a single check for zero
    // covers them all.
    int updates = 0, callbacks = 0;
    TweenHandle onChild = tweens.Move(child, {5, 5, 5}, 1.f)
                              .OnUpdate([&] { ++updates; })
                              .OnComplete([&] { ++callbacks; })
                              .OnKill([&] { ++callbacks; });
    int ownedCalls = 0;
    // Due at 0.5 s, but the object it belongs to is destroyed after 0.25 s, so the call has to be
    // dropped.
    tweens.DelayedCall(child, 0.5f, [&] { ++ownedCalls; });
    // Bound to the child while its tween scales obj; both objects go, and the sequence must end
    // with them.
    SequenceHandle sequence = tweens.Sequence(child).Append(tweens.Scale(obj, 2.f, 1.f));
    // An unbound sequence loses the tween of the destroyed object and plays the rest.
    SceneObject& survivor = engine.CreateObject("survivor");
    int survivorCompletes = 0, sequenceCompletes = 0;
    SequenceHandle mixed =
        tweens.Sequence()
            .Append(tweens.LocalMoveX(child, 1.f, 1.f).OnComplete([&] { ++callbacks; }))
            .Join(tweens.LocalMoveX(survivor, 1.f, 1.f).OnComplete([&] { ++survivorCompletes; }))
            .OnComplete([&] { ++sequenceCompletes; });
    Run(0.25);
    // Taken just before the destruction, so any later update shows up as a difference.
    const int updatesBefore = updates;
    EXPECT_GT(updatesBefore, 0);

    // From here on obj and child must not be used; the checks below go through handles, counters
    // and the survivor.
    obj.Destroy();  // takes the child with it at the end of the frame
    Run(1.0);
    EXPECT_EQ(updates, updatesBefore) << "nothing is written to an object whose destruction is pending";
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(ownedCalls, 0);
    EXPECT_FALSE(onChild.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    // The survivor's tween still runs its full second and completes, as 0.25 s and 1.0 s have
    // passed in total. The sequence around it then completes once too.
    EXPECT_EQ(survivorCompletes, 1);
    EXPECT_EQ(sequenceCompletes, 1);
    EXPECT_EQ(survivor.GetTransform().LocalPosition().x, 1.f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    onChild.Kill(true);  // still harmless
}

TEST_F(TweenLifetime, Handle_StaysSafeAfterItsSlotIsReused) {
    // Ends after 0.25 s, which frees its slot while the handle lives on.
    TweenHandle old = tweens.Float(obj, 0.f, 1.f, 0.25f, [](float) {});
    Run(0.5);
    EXPECT_FALSE(old.IsActive());

    float value = 0.f;
    int completes = 0;
    TweenHandle fresh =
        tweens.Float(obj, 0.f, 1.f, 1.f, [&](float v) { value = v; }).OnComplete([&] { ++completes; });
    // An assertion that stops the test, because the rest proves nothing unless both tweens share
    // the one slot.
    ASSERT_EQ(tweens.Capacity(), 1u) << "the ended tween's slot is reused";
    // Had this reached the new tween, it would have completed it early and the IsActive check
    // below would fail.
    old.Kill(true);
    // Setters on an ended handle must do nothing yet still return something to chain on. If they
    // got through, the new tween would lose its own completion callback and run into FAIL.
    old.SetEase(Ease::InBack).SetLoops(-1).OnComplete([] { FAIL() << "reached the new tween"; });
    EXPECT_TRUE(fresh.IsActive());
    Run(1.0);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(value, 1.f);
    // A handle that never belonged to a tween can be asked as well and reports inactive.
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenLifetime, Capacity_GrowsPastTheInitialSizeAndKeepsEarlierHandles) {
    tweens.SetCapacity(2, 1);
    // The two sizes share one capacity: 2 + 1 = 3. The 41 tweens made below exceed it, so the
    // store has to grow while first is held.
    EXPECT_EQ(tweens.Capacity(), 3u);
    int completes = 0;
    TweenHandle first = tweens.LocalMoveX(obj, 1.f, 1.f);
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = engine.CreateObject("o" + std::to_string(i));
        objects.push_back(&o);
        // The tween with i = 0 ends where it starts, yet it must complete and be counted like the
        // others.
        tweens.LocalMoveY(o, static_cast<float>(i), 1.f).OnComplete([&] { ++completes; });
    }
    // Configured after the store grew: the handle must still reach its own tween.
    first.SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    EXPECT_GE(tweens.Capacity(), 41u);
    EXPECT_EQ(tweens.ActiveCount(), 41u);
    Run(0.5);
    // Only first is linear and can be read as 0.5 here; the others use the default ease and are
    // checked at their end.
    EXPECT_FLOAT_EQ(obj.GetTransform().LocalPosition().x, 0.5f);
    Run(0.5);
    // Forty from the loop and one from first, whose callback was added through a handle older than
    // the growth.
    EXPECT_EQ(completes, 41);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(objects[i]->GetTransform().LocalPosition().y, static_cast<float>(i));
}

TEST_F(TweenLifetime, Callbacks_MayKillCompleteAndStartTweens) {
    SceneObject& a = engine.CreateObject("a");
    SceneObject& b = engine.CreateObject("b");
    std::vector<std::string> log;
    TweenHandle later;
    // a's first update kills everything, itself included, and its kill callback starts a new tween.
    tweens.LocalMoveX(a, 1.f, 1.f)
        .OnUpdate([&] {
            // The kill happens inside a's own update, while the engine is still stepping through
            // the tweens, so the step must cope with entries ending under it.
            log.push_back("a.update");
            tweens.KillAll();
        })
        .OnKill([&] {
            log.push_back("a.kill");
            // Started in the midst of KillAll, yet it must survive it: the call ends the tweens
            // that existed when it was made, not those its callbacks add.
            later = tweens.LocalMoveX(b, -1.f, 0.125f).OnComplete([&] { log.push_back("later.complete"); });
        });
    tweens.LocalMoveX(b, 1.f, 1.f).OnComplete([&] { log.push_back("b.complete"); }).OnKill([&] {
        log.push_back("b.kill");
    });
    engine.Step(kDt);
    // Each kill callback runs once, in the order the tweens were made, and b.complete is missing
    // since nothing was completed.
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.kill", "b.kill"}));
    EXPECT_EQ(b.GetTransform().LocalPosition().x, 0.f) << "killed before its turn in the same step";
    EXPECT_TRUE(later.IsActive());

    // A tween that completes itself from its start callback and kills itself again from its completion.
    TweenHandle self;
    self = tweens.LocalMoveZ(obj, 3.f, 1.f).OnStart([&] { self.Complete(); }).OnComplete([&] {
        log.push_back("self.complete");
        self.Kill();
    });
    // One frame serves two checks: self starts, completes and kills itself, and later gets the
    // first of its two frames.
    engine.Step(kDt);
    EXPECT_EQ(log.back(), "self.complete");
    EXPECT_EQ(obj.GetTransform().LocalPosition().z, 3.f);
    EXPECT_LT(b.GetTransform().LocalPosition().x, 0.f)
        << "a tween started by a callback runs from the next frame on";
    Run(0.125);
    EXPECT_EQ(log.back(), "later.complete");
    EXPECT_EQ(b.GetTransform().LocalPosition().x, -1.f);
    // The Kill from within the completion callback finds the tween already ending, so completion
    // is not run a second time.
    EXPECT_EQ(std::count(log.begin(), log.end(), "self.complete"), 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    // Setters are user code too: this one kills its own tween on the final write.
    TweenHandle killedBySetter;
    // Lasts exactly one frame, so its first step is also its last and writes 1. The kill then
    // falls between that write and the completion callback, which must not follow any more.
    killedBySetter = tweens
                         .Float(obj, 0.f, 1.f, static_cast<float>(kDt),
                                [&](float v) {
                                    if (v == 1.f) killedBySetter.Kill();
                                })
                         .OnComplete([&] { log.push_back("setter.complete"); });
    engine.Step(kDt);
    EXPECT_EQ(log.back(), "later.complete") << "killed before it could complete";
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
