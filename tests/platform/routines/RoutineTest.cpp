/*
 * Drives routines, which are chains of steps and waits, through an engine whose time moves when a
 * test steps it. A component starts a routine, the engine's steps resume it, and the closures
 * append to a shared log whose order and content the tests compare. The handles and the engine's
 * running count show whether a routine has ended, be it by finishing, by a stop, or because its
 * object was deactivated or destroyed. The last test nests routines by awaiting handles that
 * another component returns.
 */
#include "platform/core/Engine.h"
#include "platform/routines/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Members initialize in declaration order: the engine has to exist before the object it creates,
// and the object before the component added to it. Reordering them would make the references use
// something not yet built.
struct RoutineFixture : ::testing::Test {
    Engine engine{std::make_unique<ManualClock>()};
    SceneObject& obj = engine.CreateObject("runner");
    Component& owner = obj.AddComponent<Component>();
    std::vector<std::string> log;
    static constexpr double dt = 0.1;
};

// A screen cover whose Show and Hide are routines of their own, as a transition would be.
class FakeTransition : public Component {
public:
    // Null until a test points it at its own log. The steps dereference it, so it must be set
    // before Show or Hide is called.
    std::vector<std::string>* log = nullptr;
    // The handle belongs to a routine already under way: its first step runs inside StartRoutine,
    // so "show.begin" is logged before this returns. A caller awaits the handle to continue after
    // "show.end".
    RoutineHandle Show() {
        return StartRoutine(Routine().Then([this] { log->push_back("show.begin"); }).WaitSeconds(0.5f).Then([this] {
            log->push_back("show.end");
        }));
    }
    RoutineHandle Hide() {
        return StartRoutine(Routine().Then([this] { log->push_back("hide.begin"); }).WaitSeconds(0.5f).Then([this] {
            log->push_back("hide.end");
        }));
    }
};

}  // namespace

TEST_F(RoutineFixture, Routine_FirstStepsRunAtOnceUpToTheFirstWait) {
    owner.StartRoutine(Routine().Then([&] { log.push_back("a"); }).WaitFrame().Then([&] { log.push_back("b"); }));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    engine.Step(dt);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RoutineFixture, Routine_WaitSecondsFollowsGameTimeAndRealSecondsIgnoreTimeScale) {
    engine.GetTime().SetTimeScale(0.f);
    owner.StartRoutine(Routine().WaitSeconds(0.25f).Then([&] { log.push_back("game"); }));
    owner.StartRoutine(Routine().WaitRealSeconds(0.25f).Then([&] { log.push_back("real"); }));
    // Three steps of 0.1 make 0.3 s of real time, past the 0.25 s wait, while at scale 0 game time
    // gains nothing.
    engine.StepFrames(3, dt);
    EXPECT_EQ(log, (std::vector<std::string>{"real"})) << "game time stands still at scale 0";
    engine.GetTime().SetTimeScale(1.f);
    // The game wait starts counting from here: two steps give 0.2 s, still short of 0.25, and the
    // third brings 0.3.
    engine.StepFrames(2, dt);
    EXPECT_EQ(log, (std::vector<std::string>{"real"}));
    engine.Step(dt);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineFixture, Routine_WaitUntilAndLoop) {
    int counter = 0;
    bool flag = false;
    owner.StartRoutine(Routine()
                           .Loop([&]() -> std::optional<Wait> {
                               // Returning a Wait asks for another round after it; nullopt ends
                               // the loop and lets the chain go on. The counter staying at 3 after
                               // five frames shows that the body is not called again once it has
                               // ended.
                               if (++counter == 3) return std::nullopt;
                               return Wait::Frame();
                           })
                           .WaitUntil([&] { return flag; })
                           .Then([&] { log.push_back("done"); }));
    engine.StepFrames(5, dt);
    EXPECT_EQ(counter, 3);
    EXPECT_TRUE(log.empty());
    flag = true;
    engine.Step(dt);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

TEST_F(RoutineFixture, Routine_StopsWhenObjectIsDeactivatedOrDestroyedOrStopped) {
    auto step = [&](const char* tag) {
        // The tag is captured by value because the parameter is gone once step returns, long
        // before the closure runs.
        return Routine().WaitFrame().Then([&, tag] { log.push_back(tag); });
    };
    SceneObject& other = engine.CreateObject("other");
    Component& c2 = other.AddComponent<Component>();
    SceneObject& third = engine.CreateObject("third");
    Component& c3 = third.AddComponent<Component>();

    RoutineHandle a = owner.StartRoutine(step("deactivated"));
    RoutineHandle b = c2.StartRoutine(step("destroyed"));
    RoutineHandle c = c3.StartRoutine(step("stopped"));
    obj.SetActive(false);
    other.Destroy();
    c.Stop();
    engine.StepFrames(3, dt);
    // Deactivation ends the routine instead of pausing it: making the object active again must not
    // bring the old step back.
    obj.SetActive(true);
    engine.StepFrames(3, dt);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

// Stopping is per component: a sibling on the same object and other objects keep theirs, also after the
// stopped component's earlier routines had ended and new ones were started.
TEST_F(RoutineFixture, Routine_StoppingOneComponentLeavesTheOthersRunning) {
    auto wait = [&](const char* tag, float seconds) {
        return Routine().WaitSeconds(seconds).Then([&, tag] { log.push_back(tag); });
    };
    Component& sibling = obj.AddComponent<Component>();
    SceneObject& other = engine.CreateObject("other");
    Component& elsewhere = other.AddComponent<Component>();

    RoutineHandle early = owner.StartRoutine(wait("early", 0.05f));
    // Two steps give 0.2 s, enough for the 0.05 s wait, so the owner has a finished routine behind
    // it before the next ones start.
    engine.StepFrames(2, dt);
    ASSERT_FALSE(early.IsRunning());
    RoutineHandle late = owner.StartRoutine(wait("late", 1.f));
    RoutineHandle second = owner.StartRoutine(wait("second", 1.f));
    RoutineHandle besides = sibling.StartRoutine(wait("sibling", 1.f));
    RoutineHandle far = elsewhere.StartRoutine(wait("elsewhere", 1.f));

    owner.StopAllRoutines();
    EXPECT_FALSE(late.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    RoutineHandle again = owner.StartRoutine(wait("again", 1.f));
    // Twelve steps make 1.2 s, past each 1 s wait. Those due together log in the order they were
    // started, and "late" and "second" never appear.
    engine.StepFrames(12, dt);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "sibling", "elsewhere", "again"}));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);

    // Routines that ended are forgotten: stopping afterwards touches nothing that is gone.
    owner.StopAllRoutines();
    sibling.StopAllRoutines();
    RoutineHandle last = sibling.StartRoutine(wait("last", 0.05f));
    engine.StepFrames(2, dt);
    EXPECT_EQ(log.back(), "last");
    EXPECT_FALSE(last.IsRunning());
    EXPECT_FALSE(besides.IsRunning());
    EXPECT_FALSE(far.IsRunning());
    EXPECT_FALSE(again.IsRunning());
}

// The shape of a farm switch: aerial camera, cover the screen, exchange the farm, wait, uncover, play.
TEST_F(RoutineFixture, Routine_AwaitsOtherRoutinesLikeAFarmSwitch) {
    auto& transition = engine.CreateObject("transition").AddComponent<FakeTransition>();
    // Has to come before the routine starts, since the first Await can call Show within
    // StartRoutine.
    transition.log = &log;
    RoutineHandle sw = owner.StartRoutine(Routine()
                                              .Then([&] { log.push_back("camera.aerial"); })
                                              .Await([&] { return transition.Show(); })
                                              .Then([&] { log.push_back("farm.exchange"); })
                                              .WaitSeconds(1.f)
                                              .Await([&] { return transition.Hide(); })
                                              .Then([&] { log.push_back("state.gameplay"); }));
    EXPECT_EQ(log, (std::vector<std::string>{"camera.aerial", "show.begin"}));
    // Stops at 0.45 s, just before the cover's 0.5 s are over. The next 0.1 s passes that point,
    // and both "show.end" and "farm.exchange" follow.
    engine.StepSeconds(0.45, 0.05);
    EXPECT_EQ(log.back(), "show.begin");
    engine.StepSeconds(0.1, 0.05);
    EXPECT_EQ(log.back(), "farm.exchange");
    engine.StepSeconds(1.0, 0.05);
    EXPECT_EQ(log.back(), "hide.begin");
    // The outer routine counts as running while it merely awaits Hide, whose own 0.5 s are not
    // over yet.
    EXPECT_TRUE(sw.IsRunning());
    engine.StepSeconds(0.55, 0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"camera.aerial", "show.begin", "show.end", "farm.exchange", "hide.begin",
                                             "hide.end", "state.gameplay"}));
    EXPECT_FALSE(sw.IsRunning());
}
