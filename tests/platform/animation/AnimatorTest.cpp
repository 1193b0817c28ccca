/*
 * Drives Animator components by hand or through an engine's frame loop and checks which state
 * plays, what pose lands on the transforms and what callbacks hear. A test adds parameters, states
 * and transitions to a controller, gives it to an Animator, writes parameters and then updates;
 * conditions are tested in the update, not at the write. Clips that hold a constant or return
 * their own time make the pose readable as a plain number. An update of 0 seconds tests
 * transitions without letting time pass, which is why many steps use it.
 */
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/SmoothDamp.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// A clip holding the object's local x at one value.
std::shared_ptr<AnimationClip> HoldX(float x, float length = 1.f, bool loop = false) {
    auto clip = std::make_shared<AnimationClip>(length, loop);
    // The empty path addresses the animated object itself; a path such as "Body/Head" addresses a
    // descendant by name. The sampler ignores its time, so x shows the blend weight alone.
    clip->LocalPosition("", [x](float) { return glm::vec3(x, 0.f, 0.f); });
    return clip;
}

// A clip whose local x is its clip time, to see where in a pass it samples.
std::shared_ptr<AnimationClip> RampX(float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>(length, loop);
    // The time handed to the sampler is the fraction of a pass, not seconds: halfway through a 2 s
    // clip, x is 0.5 and not 1.
    clip->LocalPosition("", [](float t) { return glm::vec3(t, 0.f, 0.f); });
    return clip;
}

// Gives each test its own engine on a manual clock, one object to animate and an empty controller.
// The engine is declared first because the model is created from it. The tests fill the controller
// first and call Bind afterwards.
struct AnimatorFixture : ::testing::Test {
    Engine engine{std::make_unique<ManualClock>()};
    SceneObject& model = engine.CreateObject("model");
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("test");

    Animator& Bind() {
        auto& a = model.AddComponent<Animator>();
        a.SetController(controller);
        return a;
    }
    float X() const { return model.GetTransform().LocalPosition().x; }
};

// Writes every hook call as "<tag>.<hook>" into a log the test owns.
class RecordingBehaviour : public StateBehaviour {
public:
    RecordingBehaviour(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override {
        // The time is logged in whole hundredths, so entering at an offset of 0.25 reads
        // "enter@25" and entering at the start reads "enter@0".
        log_->push_back(tag_ + ".enter@" + std::to_string(static_cast<int>(s.normalizedTime * 100.f)));
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&) override {
        ++updates;
        log_->push_back(tag_ + ".update");
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&) override { log_->push_back(tag_ + ".exit"); }
    int updates = 0;

private:
    std::vector<std::string>* log_;
    std::string tag_;
};

// Writes what each update tells it: "<state>@<normalised time x100>x<speed x10>".
class InfoRecordingBehaviour : public StateBehaviour {
public:
    explicit InfoRecordingBehaviour(std::vector<std::string>* log) : log_(log) {}
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override {
        // Rounds where a cast would cut: sums of float steps can land just under the wanted value,
        // and 0.29999 must log as 30, not 29.
        log_->push_back(s.name + "@" + std::to_string(static_cast<int>(std::lround(s.normalizedTime * 100.f))) +
                        "x" + std::to_string(static_cast<int>(std::lround(s.speed * 10.f))));
    }

private:
    std::vector<std::string>* log_;
};

}  // namespace

TEST_F(AnimatorFixture, Animator_TransitionsFollowParameterConditions) {
    struct Case {
        const char* name;
        std::function<void(AnimatorTransition&)> author;
        std::function<void(Animator&)> set;
        bool switches;
    };
    // Each row builds the conditions on Idle -> Run, writes at most one parameter and says whether
    // the next update switches. The "equal" rows pin both float comparisons as strict: 0.5 is
    // neither greater nor less than 0.5. The row with two conditions sets one of them, so it must
    // stay in Idle.
    const Case cases[] = {
        {"trigger set", [](auto& t) { t.Trigger("Go"); }, [](Animator& a) { a.SetTrigger("Go"); }, true},
        {"trigger not set", [](auto& t) { t.Trigger("Go"); }, [](Animator&) {}, false},
        {"bool true wanted, set", [](auto& t) { t.BoolEquals("B", true); },
         [](Animator& a) { a.SetBool("B", true); }, true},
        {"bool true wanted, unset", [](auto& t) { t.BoolEquals("B", true); }, [](Animator&) {}, false},
        {"bool false wanted, default", [](auto& t) { t.BoolEquals("B", false); }, [](Animator&) {}, true},
        {"float greater, above", [](auto& t) { t.FloatGreater("F", 0.5f); },
         [](Animator& a) { a.SetFloat("F", 0.6f); }, true},
        {"float greater, equal", [](auto& t) { t.FloatGreater("F", 0.5f); },
         [](Animator& a) { a.SetFloat("F", 0.5f); }, false},
        {"float less, below", [](auto& t) { t.FloatLess("F", 0.5f); },
         [](Animator& a) { a.SetFloat("F", 0.4f); }, true},
        {"float less, equal", [](auto& t) { t.FloatLess("F", 0.5f); },
         [](Animator& a) { a.SetFloat("F", 0.5f); }, false},
        {"int equals", [](auto& t) { t.IntEquals("I", 2); }, [](Animator& a) { a.SetInteger("I", 2); }, true},
        {"int equals, other", [](auto& t) { t.IntEquals("I", 2); }, [](Animator& a) { a.SetInteger("I", 3); },
         false},
        {"all must hold", [](auto& t) { t.Trigger("Go").BoolEquals("B", true); },
         [](Animator& a) { a.SetTrigger("Go"); }, false},
        {"unknown parameter never fires", [](auto& t) { t.BoolEquals("Missing", false); }, [](Animator&) {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddTrigger("Go").AddBool("B").AddFloat("F").AddInt("I");
        // The transition names Run before that state is added, so a target may be authored ahead
        // of its state. Idle is added first and thereby becomes the default state.
        c.author(ctrl->AddState("Idle").AddTransition("Run"));
        ctrl->AddState("Run");
        SceneObject& o = engine.CreateObject(c.name);
        auto& a = o.AddComponent<Animator>(ctrl);
        ASSERT_EQ(a.CurrentStateName(), "Idle");
        c.set(a);
        // No time passes, yet the switch is complete after this one update, because a transition
        // without a duration does not crossfade.
        a.Update(0.f);
        EXPECT_EQ(a.CurrentStateName(), c.switches ? "Run" : "Idle");
    }
}

TEST_F(AnimatorFixture, Animator_AWriteAfterUpdatesThatTookNoTransitionIsSeenAtTheNextUpdate) {
    // Idle waits on a condition over several updates; then one write makes it hold. The transition must be
    // taken in the very next update, whichever kind of write it is.
    struct Case {
        const char* name;
        std::function<void(AnimatorTransition&)> author;
        std::function<void(Animator&)> set;
    };
    const Case cases[] = {
        {"trigger", [](auto& t) { t.Trigger("Go"); }, [](Animator& a) { a.SetTrigger("Go"); }},
        {"bool", [](auto& t) { t.BoolEquals("B", true); }, [](Animator& a) { a.SetBool("B", true); }},
        {"float", [](auto& t) { t.FloatGreater("F", 0.5f); }, [](Animator& a) { a.SetFloat("F", 0.6f); }},
        {"int", [](auto& t) { t.IntNotEquals("I", 0); },
         [](Animator& a) { a.SetInteger(Animator::IdOf("I"), 4); }},
        {"any state, trigger", nullptr, [](Animator& a) { a.SetTrigger(Animator::IdOf("Go")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddTrigger("Go").AddBool("B").AddFloat("F").AddFloat("Blend").AddInt("I");
        AnimatorState& idle = ctrl->AddState("Idle", HoldX(0.f, 1.f, true));
        // The any-state row has a null author, which makes an empty std::function that tests
        // false; calling it would throw.
        if (c.author) {
            c.author(idle.AddTransition("Run"));
        } else {
            ctrl->AddAnyStateTransition("Run").Trigger("Go");
        }
        ctrl->AddState("Run");
        SceneObject& o = engine.CreateObject(c.name);
        auto& a = o.AddComponent<Animator>(ctrl);
        // These updates let the animator settle in Idle with nothing to take, while the damped
        // writes keep changing a parameter. Neither may hide the later write from the conditions.
        for (int i = 0; i < 3; ++i) {
            a.SetFloat("Blend", 1.f, 0.2f, 0.1f);  // writes a parameter no condition reads
            a.Update(0.1f);
        }
        ASSERT_EQ(a.CurrentStateName(), "Idle");
        c.set(a);
        a.Update(0.1f);
        EXPECT_EQ(a.CurrentStateName(), "Run");
    }
}

TEST_F(AnimatorFixture, Animator_DampedAndExitTimedTransitionsAreTakenInTheUpdateTheyFirstCanBe) {
    // A damped float crossing a threshold, and a held condition waiting for an exit time: in both the
    // transition comes in the first update in which everything it tests holds.
    controller->AddFloat("F").AddBool("Ready", true);
    controller->AddState("Rise", HoldX(0.f, 1.f, true)).AddTransition("Wait").FloatGreater("F", 0.5f);
    controller->AddState("Wait", HoldX(1.f, 1.f, true))
        .AddTransition("Done")
        .BoolEquals("Ready", true)
        .ExitTime(0.75f);
    controller->AddState("Done");
    Animator& a = Bind();
    const float dt = 0.05f;
    // Both loops share this counter, and their limits of 100 and 200 turn a transition that is
    // never taken into a failed check, not an endless test.
    int frame = 0;
    for (; frame < 100 && a.CurrentStateName() == "Rise"; ++frame) {
        // Read before the update, since the update tests the value left by the previous frame's
        // damped write. Reading it afterwards would give the same number but hide which step may
        // act on it.
        const bool above = a.GetFloat("F") > 0.5f;
        a.Update(dt);
        ASSERT_EQ(a.CurrentStateName() == "Wait", above) << "frame " << frame << ", F " << a.GetFloat("F");
        a.SetFloat("F", 1.f, 0.3f, dt);
    }
    ASSERT_EQ(a.CurrentStateName(), "Wait");
    float played = 0.f;  // Wait was entered at 0 and plays a pass a second
    for (; frame < 200 && a.CurrentStateName() == "Wait"; ++frame) {
        a.Update(dt);
        // Wait has a 1 s clip at normal speed, so seconds played and normalised time are the same
        // number. Ready is true from the start, which leaves the exit time of 0.75 as the one
        // thing waited for, due after about 15 steps of 0.05.
        played += dt;
        ASSERT_EQ(a.CurrentStateName() == "Done", played >= 0.75f) << "played " << played;
    }
    EXPECT_EQ(a.CurrentStateName(), "Done");
}

TEST_F(AnimatorFixture, Animator_TriggerIsConsumedOnlyByTheTransitionTakingIt) {
    controller->AddTrigger("Go").AddBool("Ready");
    controller->AddState("A").AddTransition("B").Trigger("Go").BoolEquals("Ready", true);
    controller->AddState("B").AddTransition("A").Trigger("Go");
    Animator& a = Bind();

    // Set while the transition cannot be taken: it waits, still set.
    a.SetTrigger("Go");
    // Go is set but Ready is still false. A trigger is reset by the transition that takes it, not
    // by an update that merely tests it, so it is still there when Ready turns true.
    a.Update(0.f);
    EXPECT_EQ(a.CurrentStateName(), "A");
    EXPECT_TRUE(a.IsTriggerSet("Go"));

    a.SetBool("Ready", true);
    a.Update(0.f);
    EXPECT_EQ(a.CurrentStateName(), "B");
    EXPECT_FALSE(a.IsTriggerSet("Go")) << "taking the transition resets its trigger";
    // B -> A waits for the same trigger. If Go had survived A -> B, this update would lead
    // straight back to A.
    a.Update(0.f);
    EXPECT_EQ(a.CurrentStateName(), "B") << "one set fires one transition, not B -> A as well";

    // Identifiers address the same parameter as names; a reset trigger fires nothing.
    const int go = Animator::IdOf("Go");
    a.SetTrigger(go);
    a.ResetTrigger("Go");
    a.Update(0.f);
    EXPECT_EQ(a.CurrentStateName(), "B");
    a.SetTrigger(go);
    a.Update(0.f);
    EXPECT_EQ(a.CurrentStateName(), "A");
}

TEST_F(AnimatorFixture, Animator_ExitTimeWaitsForNormalizedTime) {
    // One-shot: the transition becomes possible once the time passes 0.75 and stays possible.
    controller->AddState("Once", HoldX(0.f, 2.f)).AddTransition("Next").ExitTime(0.75f);
    controller->AddState("Next");
    Animator& a = Bind();
    // The clip lasts 2 s, so 1.0 s is a normalised time of 0.5, short of 0.75. The next step
    // brings it to 1.6 s, or 0.8, and the transition is taken.
    a.Update(1.0f);
    EXPECT_EQ(a.CurrentStateName(), "Once");
    a.Update(0.6f);
    EXPECT_EQ(a.CurrentStateName(), "Next");

    // Looping with an exit time below 1: reached once per loop, and the conditions must hold right then.
    auto looping = std::make_shared<AnimatorController>();
    looping->AddBool("Go");
    looping->AddState("Loop", HoldX(0.f, 1.f, true))
        .AddTransition("Out")
        .ExitTime(0.5f)
        .BoolEquals("Go", true);
    looping->AddState("Out");
    SceneObject& o = engine.CreateObject("looper");
    auto& b = o.AddComponent<Animator>(looping);
    b.Update(0.6f);  // crossed 0.5 with Go false
    b.SetBool("Go", true);
    // Now at 0.9 with Go true. A looping state tests for crossing the exit point, not for being
    // past it, so the next chance is at 1.5.
    b.Update(0.3f);
    EXPECT_EQ(b.CurrentStateName(), "Loop") << "0.5 of this loop has passed; wait for the next";
    b.Update(0.5f);  // 1.4
    EXPECT_EQ(b.CurrentStateName(), "Loop");
    b.Update(0.2f);  // 1.6 crosses 1.5
    EXPECT_EQ(b.CurrentStateName(), "Out");
}

TEST_F(AnimatorFixture, Animator_NormalizedTimeCountsPassesAtTheEffectiveSpeed) {
    struct Case {
        float stateSpeed, speedParam, animatorSpeed, timeScale, expected;
    };
    // A 2 s state played for 4.5 s of frames.
    const Case cases[] = {
        {1.f, 1.f, 1.f, 1.f, 2.25f},   {2.f, 1.f, 1.f, 1.f, 4.5f},    {1.f, 3.f, 1.f, 1.f, 6.75f},
        {1.f, 1.f, 0.5f, 1.f, 1.125f}, {1.f, 1.f, 1.f, 0.5f, 1.125f},
    };
    // The expected value is 4.5 s times the four factors, divided by the 2 s length: with a speed
    // parameter of 3 that is 4.5 * 3 / 2 = 6.75 passes. Each case gets its own engine because the
    // time scale belongs to the engine's time and would carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.stateSpeed << " " << c.speedParam << " " << c.animatorSpeed << " " << c.timeScale);
        Engine e{std::make_unique<ManualClock>()};
        e.GetTime().SetTimeScale(c.timeScale);
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddFloat("Boost", c.speedParam);
        ctrl->AddState("Loop", RampX(2.f, true)).Speed(c.stateSpeed).SpeedParameter("Boost");
        SceneObject& o = e.CreateObject("o");
        auto& a = o.AddComponent<Animator>(ctrl);
        a.speed = c.animatorSpeed;
        e.StepFrames(45, 0.1);
        AnimatorStateInfo info = a.GetCurrentStateInfo();
        EXPECT_TRUE(info.IsName("Loop"));
        // At 2.25 passes x is 0.25. None of the expected values lies near a whole number, where a
        // tiny float error would flip the sampled fraction between about 0 and about 1.
        EXPECT_NEAR(info.normalizedTime, c.expected, 1e-3f);
        // The looping clip samples the fraction of the current pass.
        EXPECT_NEAR(o.GetTransform().LocalPosition().x, c.expected - std::floor(c.expected), 1e-3f);
    }

    // A one-shot state's time also runs on past 1 while its clip holds the last frame.
    controller->AddState("Once", RampX(1.f, false));
    Animator& a = Bind();
    a.Update(2.5f);
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 2.5f, 1e-5f);
    EXPECT_FLOAT_EQ(X(), 1.f);
}

TEST_F(AnimatorFixture, Animator_CrossfadeMixesBothClipsForItsDuration) {
    auto to = HoldX(10.f);
    to->LocalScale("", [](float) { return glm::vec3(3.f); });  // driven only by the incoming state
    controller->AddTrigger("Go");
    controller->AddState("From", HoldX(0.f)).AddTransition("To").Trigger("Go").Duration(0.5f);
    controller->AddState("To", to);
    Animator& a = Bind();
    a.Update(0.f);
    a.SetTrigger("Go");
    // This update starts the crossfade at weight 0, so the pose is still that of From. Until the
    // crossfade ends, From stays the current state and To is reported as the next one.
    a.Update(0.f);
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.CurrentStateName(), "From");
    EXPECT_TRUE(a.GetNextStateInfo().IsName("To"));
    EXPECT_FLOAT_EQ(X(), 0.f);

    a.Update(0.25f);
    EXPECT_NEAR(a.TransitionProgress(), 0.5f, 1e-6f);
    // Halfway through, x is midway between 0 and 10. The scale is driven by To alone, so it is
    // mixed with the object's own scale of 1: halfway from 1 to 3 is 2.
    EXPECT_NEAR(X(), 5.f, 1e-4f);
    EXPECT_NEAR(model.GetTransform().LocalScale().x, 2.f, 1e-4f) << "moves from its own value by the weight";

    a.Update(0.25f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(a.CurrentStateName(), "To");
    EXPECT_FLOAT_EQ(X(), 10.f);
    EXPECT_FLOAT_EQ(model.GetTransform().LocalScale().x, 3.f);
}

TEST_F(AnimatorFixture, Animator_EachDrivenValueBlendsOnlyWithTheSameValueOfOtherClips) {
    // Two clips drive the same values of two objects, channel by channel in opposite orders, and the second
    // one more value; a crossfade that mixed values by channel position instead of by object and property
    // would show here. The interruption then blends from what is shown, value by value.
    SceneObject& body = engine.CreateObject("Body");
    // Clip paths are resolved by name below the animated object, so "Body" is found because it is
    // a child of the model.
    body.SetParent(&model);
    auto first = std::make_shared<AnimationClip>();
    first->LocalPosition("Body", [](float) { return glm::vec3(1.f, 0.f, 0.f); });
    first->LocalScale("", [](float) { return glm::vec3(2.f); });
    auto second = std::make_shared<AnimationClip>();
    second->LocalScale("", [](float) { return glm::vec3(4.f); });
    second->LocalPosition("", [](float) { return glm::vec3(0.f, 6.f, 0.f); });
    second->LocalPosition("Body", [](float) { return glm::vec3(3.f, 0.f, 0.f); });
    controller->AddTrigger("Go").AddTrigger("Back");
    controller->AddState("First", first);
    controller->AddState("Second", second);
    // Both transitions leave from any state, which lets the second trigger interrupt the crossfade
    // that the first one started.
    controller->AddAnyStateTransition("Second").Trigger("Go").Duration(1.f);
    controller->AddAnyStateTransition("First").Trigger("Back").Duration(1.f);
    Animator& a = Bind();
    a.Update(0.f);
    EXPECT_FLOAT_EQ(body.GetTransform().LocalPosition().x, 1.f);
    EXPECT_FLOAT_EQ(model.GetTransform().LocalScale().x, 2.f);
    EXPECT_FLOAT_EQ(model.GetTransform().LocalPosition().y, 0.f);

    a.SetTrigger("Go");
    a.Update(0.f);
    a.Update(0.5f);
    // At weight 0.5 the body's x goes from 1 to 3 and shows 2, and the scale goes from 2 to 4 and
    // shows 3. The model's y is driven by the second clip alone and moves from its own 0 towards
    // 6, showing 3.
    EXPECT_NEAR(body.GetTransform().LocalPosition().x, 2.f, 1e-5f);
    EXPECT_NEAR(model.GetTransform().LocalScale().x, 3.f, 1e-5f);
    EXPECT_NEAR(model.GetTransform().LocalPosition().y, 3.f, 1e-5f) << "moves from its own value by the weight";
    EXPECT_FLOAT_EQ(model.GetTransform().LocalPosition().x, 0.f);

    a.SetTrigger("Back");
    a.Update(0.f);
    a.Update(0.5f);
    // The interrupted pose (body x 2, scale 3, model y 3) is now the source and First is the
    // target: halfway to body x 1 is 1.5, and halfway to scale 2 is 2.5.
    EXPECT_NEAR(body.GetTransform().LocalPosition().x, 1.5f, 1e-5f);
    EXPECT_NEAR(model.GetTransform().LocalScale().x, 2.5f, 1e-5f);
    // The snapshot still drives the position that the incoming clip leaves alone.
    EXPECT_NEAR(model.GetTransform().LocalPosition().y, 3.f, 1e-5f);
}

TEST_F(AnimatorFixture, Animator_InterruptedCrossfadeStartsFromTheShownPose) {
    controller->AddTrigger("ToB").AddTrigger("ToC");
    controller->AddState("A", HoldX(0.f));
    controller->AddState("B", HoldX(10.f));
    controller->AddState("C", HoldX(-10.f));
    controller->AddAnyStateTransition("B").Trigger("ToB").Duration(1.f);
    controller->AddAnyStateTransition("C").Trigger("ToC").Duration(1.f);
    Animator& a = Bind();
    std::vector<std::string> exits;
    a.StateExited.Subscribe([&](const std::string& s) { exits.push_back(s); });

    a.SetTrigger("ToB");
    a.Update(0.f);
    a.Update(0.5f);
    ASSERT_NEAR(X(), 5.f, 1e-4f);

    a.SetTrigger("ToC");
    a.Update(0.f);
    EXPECT_NEAR(X(), 5.f, 1e-4f) << "no jump when the crossfade is interrupted";
    // B had not finished entering, yet it becomes the current state once C interrupts. A is exited
    // at that moment, so each state left gets one exit event, in the order A, B.
    EXPECT_EQ(a.CurrentStateName(), "B");
    EXPECT_TRUE(a.GetNextStateInfo().IsName("C"));
    EXPECT_EQ(exits, std::vector<std::string>{"A"});

    a.Update(0.5f);
    // The blend runs from the shown 5, not from B's 10: halfway from 5 to -10 is -2.5.
    EXPECT_NEAR(X(), -2.5f, 1e-4f);
    a.Update(0.5f);
    EXPECT_EQ(a.CurrentStateName(), "C");
    EXPECT_FLOAT_EQ(X(), -10.f);
    EXPECT_EQ(exits, (std::vector<std::string>{"A", "B"}));
}

TEST_F(AnimatorFixture, Animator_DampedFloatConvergesWithoutOvershoot) {
    controller->AddFloat("F");
    controller->AddState("S");
    Animator& a = Bind();
    const float dt = 1.f / 60.f;
    float last = 0.f;
    for (int frame = 1; frame <= 60; ++frame) {
        a.SetFloat("F", 1.f, 0.2f, dt);
        const float v = a.GetFloat("F");
        ASSERT_GE(v, last) << "frame " << frame;
        ASSERT_LE(v, 1.f) << "frame " << frame;
        // 12 frames of 1/60 s make up the damping time of 0.2 s. The wide range asks that the
        // value has clearly moved but has not arrived; the damping time is not the time to reach
        // the target.
        if (frame == 12) {
            EXPECT_TRUE(v > 0.3f && v < 0.8f) << "after one damping time it is on its way: " << v;
        }
        last = v;
    }
    EXPECT_NEAR(last, 1.f, 0.01f);

    // A long frame does not swing past the target; a damping time of 0 sets the value.
    a.SetFloat("F", 0.f);
    a.SetFloat("F", -4.f, 0.1f, 1.f);
    EXPECT_GE(a.GetFloat("F"), -4.f);
    a.SetFloat("F", 7.f, 0.f, dt);
    EXPECT_FLOAT_EQ(a.GetFloat("F"), 7.f);

    // The same smoothing follows a target that keeps moving, trailing behind it by a bounded lag.
    float value = 0.f, velocity = 0.f;
    // The target moves one unit per second, so the lag of one smooth time is 0.1 units: after 300
    // steps the target is at 5 and the value near 4.9. The velocity is passed by reference and
    // must be kept between calls, as it carries the motion.
    for (int i = 1; i <= 300; ++i) value = SmoothDamp(value, i * dt, velocity, 0.1f, dt);
    EXPECT_NEAR(value, 300 * dt - 0.1f, 0.02f) << "a critically damped follower lags by its smooth time";
}

TEST_F(AnimatorFixture, Animator_DampedFloatStepsBitForBitAsTheDampingFunction) {
    // Each case starts at rest on `from` and is damped towards `to` for two frames, then towards `from`
    // again until it rests there: the animator must give the damping function's values to the bit,
    // resting ones included (a signed zero, an infinity).
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float from, to;
    };
    const Case cases[] = {{0.f, 0.f}, {-0.f, 0.f}, {0.f, -0.f}, {1.f, 1.f}, {1.f, 3.f}, {2.f, -0.f},
                          {-0.f, -0.f}, {inf, inf}, {5.f, 5.000001f}};
    controller->AddFloat("F");
    controller->AddState("S");
    Animator& a = Bind();
    const float dt = 1.f / 60.f;
    for (const Case& c : cases) {
        // The cases share one animator while the reference starts each case at velocity 0, so the
        // animator must also be at rest after this plain write. Motion left from the case before
        // would show as differing bits.
        a.SetFloat("F", c.from);
        float value = c.from, velocity = 0.f;
        for (int frame = 0; frame < 40; ++frame) {
            const float target = frame < 2 ? c.to : c.from;
            a.SetFloat("F", target, 0.2f, dt);
            value = SmoothDamp(value, target, velocity, 0.2f, dt);
            // Compared as bits because == holds 0 and -0 to be equal. The infinite case matters
            // because infinity minus itself is NaN, which a smoothing step that subtracts the
            // target would spread.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(a.GetFloat("F")), std::bit_cast<std::uint32_t>(value))
                << "from " << c.from << " to " << c.to << ", frame " << frame;
        }
    }
}

TEST_F(AnimatorFixture, Animator_BehavioursAreToldTheStateThatPlaysInEachUpdate) {
    // The same behaviour type on two states of two controllers whose states stand in the opposite order:
    // every update must name the state playing, with its time and speed of that update.
    std::vector<std::string> log;
    controller->AddFloat("Speed", 1.f);
    controller->AddTrigger("Go");
    controller->AddState("Walk", HoldX(0.f, 1.f, true))
        .SpeedParameter("Speed")
        .AddBehaviour<InfoRecordingBehaviour>(&log)
        .AddTransition("Run")
        .Trigger("Go");
    controller->AddState("Run", HoldX(1.f, 1.f, true)).AddBehaviour<InfoRecordingBehaviour>(&log);
    auto other = std::make_shared<AnimatorController>("other");
    other->AddState("Dive", HoldX(3.f, 1.f, true)).AddBehaviour<InfoRecordingBehaviour>(&log);
    other->AddState("Swim", HoldX(2.f, 1.f, true)).AddBehaviour<InfoRecordingBehaviour>(&log);
    other->SetDefaultState("Swim");  // the place Run had in the first controller
    Animator& a = Bind();

    a.Update(0.1f);  // entry
    a.Update(0.1f);
    a.SetFloat("Speed", 2.f);
    a.Update(0.1f);
    a.SetTrigger("Go");
    a.Update(0.1f);  // Run entered at once
    a.Update(0.5f);
    a.SetController(other);
    a.Update(0.1f);  // entry of Swim
    a.Update(0.2f);
    // An update that enters a state logs no OnStateUpdate. The first state of a controller still
    // plays that update's time, so Walk reads 0.2 after two steps and Swim 0.3 after 0.1 + 0.2. A
    // state entered by a transition starts at 0, so Run reads 0.5 after its first full step.
    // Walk's third step counts double, from 0.2 to 0.4, as Speed is 2 by then.
    EXPECT_EQ(log, (std::vector<std::string>{"Walk@20x10", "Walk@40x20", "Run@50x10", "Swim@30x10"}));
}

TEST_F(AnimatorFixture, Animator_StateBehavioursGetEnterUpdateExitInOrder) {
    std::vector<std::string> log;
    controller->AddTrigger("Go");
    controller->AddState("A", HoldX(0.f, 1.f, true))
        .AddBehaviour<RecordingBehaviour>(&log, std::string("A"))
        .AddTransition("B")
        .Trigger("Go")
        .Duration(0.5f)
        .Offset(0.25f);
    controller->AddState("B", HoldX(1.f, 1.f, true)).AddBehaviour<RecordingBehaviour>(&log, std::string("B"));
    Animator& a = Bind();

    a.Update(0.1f);  // the default state is entered by the first update
    a.Update(0.1f);
    a.SetTrigger("Go");
    a.Update(0.1f);   // crossfade starts: B enters at its offset, A still plays
    a.Update(0.25f);  // both play
    a.Update(0.25f);  // crossfade ends: A leaves
    a.Update(0.1f);
    // During the crossfade both states are live: B is entered when it starts and A is exited when
    // it ends, with A's update ahead of B's in between. In the update that ends it, A gets its
    // exit and no further update.
    EXPECT_EQ(log, (std::vector<std::string>{"A.enter@0", "A.update", "B.enter@25", "A.update", "A.update",
                                             "B.update", "A.exit", "B.update", "B.update"}));

    // Every animator has its own behaviour instances.
    SceneObject& other = engine.CreateObject("other");
    auto& b = other.AddComponent<Animator>(controller);
    b.Update(0.1f);
    b.Update(0.1f);
    ASSERT_NE(a.GetBehaviour<RecordingBehaviour>("B"), nullptr);
    ASSERT_NE(b.GetBehaviour<RecordingBehaviour>("A"), nullptr);
    // Both animators share one controller, but the behaviour objects are made per animator, so a
    // counter such as updates is not mixed. The second animator counts 1 after two updates because
    // the first was the entry.
    EXPECT_NE(a.GetBehaviour<RecordingBehaviour>("A"), b.GetBehaviour<RecordingBehaviour>("A"));
    EXPECT_EQ(b.GetBehaviour<RecordingBehaviour>("A")->updates, 1);
    EXPECT_EQ(a.GetBehaviour<RecordingBehaviour>("A")->updates, 3);
}

TEST_F(AnimatorFixture, Animator_AnyStateTransitionLeavesEveryStateAndRestartsOnlyWhenAllowed) {
    for (bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf ? "may restart itself" : "may not restart itself");
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddTrigger("Hit");
        ctrl->AddState("A");
        ctrl->AddState("B");
        ctrl->AddState("Hurt", HoldX(0.f, 1.f, true));
        ctrl->AddAnyStateTransition("Hurt").Trigger("Hit").CanTransitionToSelf(toSelf);
        SceneObject& o = engine.CreateObject("o");
        auto& a = o.AddComponent<Animator>(ctrl);
        int hurtEntries = 0;
        // Counts entries into Hurt alone, since Play also raises this event for A and B. The bool
        // adds 0 or 1.
        a.StateEntered.Subscribe([&](const std::string& s) { hurtEntries += s == "Hurt"; });

        for (const char* from : {"A", "B"}) {
            // Play jumps without a transition, and in the second round it is what leaves Hurt, so
            // that the trigger is tried from B too.
            a.Play(from);
            a.Update(0.f);
            ASSERT_EQ(a.CurrentStateName(), from);
            a.SetTrigger("Hit");
            a.Update(0.f);
            EXPECT_EQ(a.CurrentStateName(), "Hurt") << "from " << from;
        }
        a.Update(0.4f);
        a.SetTrigger("Hit");
        a.Update(0.1f);
        // A and B give two entries, and a third comes when Hurt may restart itself. A restart
        // begins at 0 and does not count the 0.1 s of its own update; without it, Hurt plays on to
        // 0.4 + 0.1 = 0.5.
        EXPECT_EQ(hurtEntries, toSelf ? 3 : 2);
        EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, toSelf ? 0.f : 0.5f, 1e-5f);
        EXPECT_EQ(a.IsTriggerSet("Hit"), !toSelf) << "a trigger no transition took stays set";
    }
}

TEST_F(AnimatorFixture, Animator_BlendsClipsByAFloatParameter) {
    controller->AddFloat("Mix");
    // The clips are added with the higher threshold first, so the blend must go by threshold and
    // not by the order of adding.
    controller->AddState("Blend")
        .BlendBy("Mix")
        .AddBlendClip(2.f, HoldX(10.f, 3.f))
        .AddBlendClip(0.f, HoldX(0.f, 1.f));
    Animator& a = Bind();
    struct Case {
        float mix, x, length;
    };
    // Clip lengths blend with the same weight as the poses. At 0.5 the weight of the upper clip is
    // 0.5 / 2 = 0.25, giving x = 2.5 and length 1 + 0.25 * 2 = 1.5. Values outside the thresholds,
    // -1 and 3, take the nearest clip alone.
    for (const Case& c :
         {Case{1.f, 5.f, 2.f}, Case{0.5f, 2.5f, 1.5f}, Case{-1.f, 0.f, 1.f}, Case{3.f, 10.f, 3.f}}) {
        a.SetFloat("Mix", c.mix);
        a.Update(0.f);
        EXPECT_NEAR(X(), c.x, 1e-4f) << "mix " << c.mix;
        EXPECT_NEAR(a.GetCurrentStateInfo().length, c.length, 1e-4f) << "mix " << c.mix;
    }
}

TEST_F(AnimatorFixture, Animator_UnknownOrMistypedParametersAreIgnoredAndLoggedOnce) {
    controller->AddTrigger("Go");
    controller->AddState("A").AddTransition("B").Trigger("Go");
    controller->AddState("B");
    Animator& a = Bind();
    LogCapture capture;
    for (int i = 0; i < 3; ++i) a.SetTrigger("Nope");
    a.SetFloat("Nope", 1.f, 0.2f, 0.1f);
    EXPECT_FALSE(a.GetBool("Nope"));
    EXPECT_FLOAT_EQ(a.GetFloat("Nope"), 0.f);
    // The types must match as well as the names: this write may not set the trigger, or the update
    // below would move on to B.
    a.SetBool("Go", true);  // a trigger, not a bool
    a.Update(0.f);
    EXPECT_EQ(a.CurrentStateName(), "A");

    std::size_t nope = 0, go = 0;
    for (const auto& [level, line] : capture.Lines()) {
        EXPECT_EQ(level, LogLevel::Debug) << line;
        // The six calls that use Nope, writes and reads alike, must share one line. Checking the
        // level of every captured line also makes sure that none of this is reported as a warning
        // or an error.
        nope += line.find("'Nope'") != std::string::npos;
        go += line.find("'Go'") != std::string::npos;
    }
    EXPECT_EQ(nope, 1u);
    EXPECT_EQ(go, 1u);

    // With no controller at all every call is harmless.
    SceneObject& o = engine.CreateObject("bare");
    auto& bare = o.AddComponent<Animator>();
    bare.SetTrigger("Go");
    bare.Update(0.1f);
    EXPECT_EQ(bare.CurrentStateName(), "");
    EXPECT_FALSE(bare.IsInTransition());
}

TEST_F(AnimatorFixture, Animator_StateCallbacksCannotRebuildTheAnimatorUnderThemselves) {
    // Replacing the controller or jumping from inside a state call would free the tables being walked.
    struct Meddler : StateBehaviour {
        void OnStateEnter(Animator& a, const AnimatorStateInfo&) override {
            // Each of these three calls is refused with a warning, since the animator is in the
            // middle of entering A. The event handler below adds the fourth.
            a.Play("B");
            a.SetController(nullptr);
            a.Update(1.f);
        }
    };
    controller->AddState("A").AddBehaviour<Meddler>();
    controller->AddState("B");
    Animator& a = Bind();
    int eventCalls = 0;
    a.StateEntered.Subscribe([&](const std::string&) {
        ++eventCalls;
        a.SetController(nullptr);
    });
    LogCapture capture;
    a.Update(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "A");
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.1f, 1e-6f) << "the nested Update did not run";
    EXPECT_EQ(capture.Count(LogLevel::Warning), 4u);

    // Outside a state call the same requests work; a Play's own state events are guarded too.
    a.Play("B");
    // B carries no Meddler, so here the event handler is the one that tries to drop the
    // controller. Its second call is refused as well, which is why the controller is still there
    // at the end.
    EXPECT_EQ(a.CurrentStateName(), "B");
    EXPECT_EQ(eventCalls, 2);
    EXPECT_NE(a.Controller(), nullptr);
}

TEST_F(AnimatorFixture, Animator_PlaysOnTheFrameLoopAndSurvivesADestroyedTarget) {
    SceneObject& body = engine.CreateObject("Body", &model);
    SceneObject& head = engine.CreateObject("Head", &body);
    auto clip = std::make_shared<AnimationClip>(1.f, true);
    clip->LocalPosition("Body/Head", [](float t) { return glm::vec3(0.f, t, 0.f); });
    clip->LocalRotation("Body", [](float t) { return glm::angleAxis(t, glm::vec3(0, 1, 0)); });
    controller->AddState("Bob", clip);
    Animator& a = Bind();

    // Five frames of 0.1 s bring the 1 s clip to 0.5, which is both the head's y and the body's
    // angle, as angleAxis takes radians.
    engine.StepFrames(5, 0.1);
    EXPECT_EQ(a.CurrentStateName(), "Bob");
    EXPECT_NEAR(head.GetTransform().LocalPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(glm::angle(body.GetTransform().LocalRotation()), 0.5f, 1e-4f);

    // The clip still has a channel for "Body/Head" after this. The animator must skip the lost
    // target while the body's channel and the state's time go on, from 0.5 to 0.8. The reference
    // to head is dead from here.
    engine.Destroy(head);
    engine.StepFrames(3, 0.1);
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.8f, 1e-4f);
    EXPECT_NEAR(glm::angle(body.GetTransform().LocalRotation()), 0.8f, 1e-4f) << "the rest still plays";
}

TEST_F(AnimatorFixture, Animator_HeadlessRunsTheStateMachineButLeavesTheTransforms) {
    std::vector<std::string> log;
    controller->AddTrigger("Go");
    auto& idle = controller->AddState("Idle", HoldX(1.f));
    idle.AddTransition("Run").Trigger("Go");
    controller->AddState("Run", HoldX(2.f)).AddBehaviour<RecordingBehaviour>(&log, std::string("run"));
    engine.SetHeadless(true);
    Animator& a = Bind();
    a.SetTrigger("Go");
    engine.StepFrames(3, 0.1);
    EXPECT_EQ(a.CurrentStateName(), "Run");
    // The trigger is set before the first frame, so that frame passes through Idle and enters Run
    // at once. The other two frames give one update each, which shows that behaviours run without
    // drawing.
    EXPECT_EQ(log, (std::vector<std::string>{"run.enter@0", "run.update", "run.update"}));
    EXPECT_EQ(X(), 0.f) << "no pose written";
    engine.SetHeadless(false);
    // Run's clip holds x at 2, and the headless frames left x at the model's initial 0, so a 2
    // here must have been written in this very step.
    engine.Step(0.1);
    EXPECT_FLOAT_EQ(X(), 2.f) << "drawn again: the next update shows the pose";
}
