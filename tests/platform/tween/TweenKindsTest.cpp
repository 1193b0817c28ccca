/*
 * Checks what each kind of tween writes to its target over time. A table test runs the plain kinds
 * through one shared procedure of setup, start and reads at half time and at the end, while jumps,
 * punches, shakes and shortest-way turns get tests of their own. Values outside a transform are
 * reached through getter and setter pairs, either over a local struct or bound to a component.
 * Engines run on a manual clock in fixed steps of kDt, so the sampled frames fall on known times.
 */
#include "platform/math/Rotation.h"
#include "platform/tween/Tweens.h"

#include "platform/tween/TweenTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace platform;
using namespace tweentest;

using TweenKinds = TweenFixture;

namespace {

// Values outside the transform that property tweens drive.
struct Values {
    glm::vec2 anchor{0.f};
    glm::vec4 color{1.f};
    float value = 0.f;
};

// Both lambdas hold a reference to v, so v has to stay in place for as long as a tween may still
// read or write it.
Property<glm::vec2> Anchor(Values& v) {
    return {[&v] { return v.anchor; }, [&v](const glm::vec2& a) { v.anchor = a; }};
}
Property<glm::vec4> Colour(Values& v) {
    return {[&v] { return v.color; }, [&v](const glm::vec4& c) { v.color = c; }};
}

}  // namespace

// Every kind of tween, linear: halfway at half time, on its end value at the end. The object sits under a
// parent that is moved, turned a quarter round and scaled, so world and local values differ.
TEST_F(TweenKinds, EachKindIsHalfwayAtHalfTimeAndEndsOnItsTarget) {
    // Sine and cosine of 45 degrees: the two components of a unit direction halfway through a
    // quarter turn.
    const float h = std::sqrt(0.5f);
    // One row of the table. setup runs before the tween is made, so the tween starts from the
    // values it leaves; read packs whatever the tween drives into a vec4, with zeros in unused
    // components, so that one comparison serves all rows.
    struct Case {
        std::string name;
        std::function<void(SceneObject&, Values&)> setup;
        std::function<TweenHandle(Tweens&, SceneObject&, Values&)> start;
        std::function<glm::vec4(SceneObject&, Values&)> read;
        glm::vec4 mid, end;
    };
    auto position = [](SceneObject& o, Values&) { return glm::vec4(o.GetTransform().Position(), 0.f); };
    auto localPosition = [](SceneObject& o, Values&) {
        return glm::vec4(o.GetTransform().LocalPosition(), 0.f);
    };
    auto forward = [](SceneObject& o, Values&) { return glm::vec4(o.GetTransform().Forward(), 0.f); };
    // Leaves the parent out by turning kForward with the local rotation alone, whereas the world
    // version above includes the parent's quarter turn.
    auto localForward = [](SceneObject& o, Values&) {
        return glm::vec4(o.GetTransform().LocalRotation() * kForward, 0.f);
    };
    auto anchor = [](SceneObject&, Values& v) { return glm::vec4(v.anchor, 0.f, 0.f); };
    auto color = [](SceneObject&, Values& v) { return v.color; };
    auto value = [](SceneObject&, Values& v) { return glm::vec4(v.value, 0.f, 0.f, 0.f); };
    auto none = [](SceneObject&, Values&) {};

    const std::vector<Case> cases = {
        {"Move",
         none,
         [](Tweens& t, SceneObject& o, Values&) {
             // The object sits on its parent's origin, so the world move runs from {10, 0, 0} and
             // is at {12, 1, 0} halfway. Treating the target as a local position would miss both
             // values, as the parent is turned and scaled.
             return t.Move(o, {14, 2, 0}, 1.f);
         },
         position,
         {12, 1, 0, 0},
         {14, 2, 0, 0}},
        {"MoveY",
         none,
         [](Tweens& t, SceneObject& o, Values&) { return t.MoveY(o, 4.f, 1.f); },
         position,
         {10, 2, 0, 0},
         {10, 4, 0, 0}},
        {"LocalMove",
         none,
         [](Tweens& t, SceneObject& o, Values&) {
             // Local values start at zero and ignore the parent, so halfway is simply half the
             // target.
             return t.LocalMove(o, {2, 4, -2}, 1.f);
         },
         localPosition,
         {1, 2, -1, 0},
         {2, 4, -2, 0}},
        {"LocalMoveX",
         [](SceneObject& o, Values&) {
             // Non-zero y and z show that a single-axis tween leaves the other axes as they were:
             // only x runs, from 0 to 3.
             o.GetTransform().SetLocalPosition({0, 1, 2});
         },
         [](Tweens& t, SceneObject& o, Values&) { return t.LocalMoveX(o, 3.f, 1.f); },
         localPosition,
         {1.5f, 1, 2, 0},
         {3, 1, 2, 0}},
        // World forward starts at +x (the parent's quarter turn) and ends at -z.
        {"Rotate",
         none,
         [](Tweens& t, SceneObject& o, Values&) { return t.Rotate(o, glm::vec3(0, 180, 0), 1.f); },
         forward,
         {h, 0, -h, 0},
         {0, 0, -1, 0}},
        {"LocalRotate",
         none,
         [](Tweens& t, SceneObject& o, Values&) { return t.LocalRotate(o, glm::vec3(0, 90, 0), 1.f); },
         localForward,
         {h, 0, h, 0},
         {1, 0, 0, 0}},
        {"Scale",
         none,
         [](Tweens& t, SceneObject& o, Values&) {
             // Read as local scale, so the parent's factor of 2 does not enter: x runs from 1 to 3
             // and passes 2, z runs from 1 to 2 and passes 1.5, y stays.
             return t.Scale(o, {3, 1, 2}, 1.f);
         },
         [](SceneObject& o, Values&) { return glm::vec4(o.GetTransform().LocalScale(), 0.f); },
         {2, 1, 1.5f, 0},
         {3, 1, 2, 0}},
        {"AnchorMove",
         none,
         [](Tweens& t, SceneObject& o, Values& v) {
             return t.AnchorMove(o, Anchor(v), {100, -50}, 1.f);
         },
         anchor,
         {50, -25, 0, 0},
         {100, -50, 0, 0}},
        {"AnchorMoveY",
         [](SceneObject&, Values& v) {
             // The 7 in x must survive, while y runs from 0 to 175 and passes 87.5.
             v.anchor = {7, 0};
         },
         [](Tweens& t, SceneObject& o, Values& v) { return t.AnchorMoveY(o, Anchor(v), 175.f, 1.f); },
         anchor,
         {7, 87.5f, 0, 0},
         {7, 175, 0, 0}},
        {"Color",
         none,
         [](Tweens& t, SceneObject& o, Values& v) {
             // Starts from the white of Values: green runs from 1 to 0.5 and passes 0.75, alpha
             // runs from 1 to 0 and passes 0.5.
             return t.Color(o, Colour(v), {0, 0.5f, 1, 0}, 1.f);
         },
         color,
         {0.5f, 0.75f, 1, 0.5f},
         {0, 0.5f, 1, 0}},
        {"Fade",
         [](SceneObject&, Values& v) {
             // Three different colour channels, so a fade that touched anything but alpha would
             // show.
             v.color = {0.2f, 0.4f, 0.6f, 1};
         },
         [](Tweens& t, SceneObject& o, Values& v) { return t.Fade(o, Colour(v), 0.f, 1.f); },
         color,
         {0.2f, 0.4f, 0.6f, 0.5f},
         {0.2f, 0.4f, 0.6f, 0}},
        {"FloatProperty",
         [](SceneObject&, Values& v) { v.value = 2.f; },
         [](Tweens& t, SceneObject& o, Values& v) {
             // The start comes from the getter, here the 2 written by setup, which puts the
             // halfway value at 3.
             return t.Float(o,
                            Property<float>{[&v] { return v.value; }, [&v](const float& x) { v.value = x; }},
                            4.f, 1.f);
         },
         value,
         {3, 0, 0, 0},
         {4, 0, 0, 0}},
        {"FloatFromTo",
         none,
         [](Tweens& t, SceneObject& o, Values& v) {
             // Here the start is given, so the 0 already in v.value plays no part and halfway is
             // 15.
             return t.Float(o, 10.f, 20.f, 1.f, [&v](float x) { v.value = x; });
         },
         value,
         {15, 0, 0, 0},
         {20, 0, 0, 0}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's engine. A fresh one per row keeps objects and tweens of earlier rows
        // out, which the final ActiveCount check depends on.
        Engine engine{std::make_unique<ManualClock>()};
        Tweens& tweens = engine.GetService<Tweens>();
        SceneObject& parent = engine.CreateObject("parent");
        parent.GetTransform().SetPosition({10, 0, 0});
        parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
        parent.GetTransform().SetLocalScale(glm::vec3(2.f));
        SceneObject& o = engine.CreateObject("o", &parent);
        // The tween's callbacks refer to v and completed, which go away before the engine does;
        // the tween has ended by then, as the last check confirms.
        Values v;
        c.setup(o, v);
        int completed = 0;
        // Linear has to be set, because under the default OutQuad the tween would already be three
        // quarters of the way at half time.
        TweenHandle tween = c.start(tweens, o, v).SetEase(Ease::Linear).OnComplete([&] { ++completed; });

        engine.StepSeconds(0.5, kDt);
        ExpectNear(c.read(o, v), c.mid, 1e-4f);
        EXPECT_TRUE(tween.IsActive());
        engine.StepSeconds(0.5, kDt);
        ExpectNear(c.read(o, v), c.end, 1e-4f);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenKinds, Rotate_TurnsTheShortestWay) {
    // From 350 to 10 degrees the turn passes 0, not 180.
    obj.GetTransform().SetLocalEulerAngles({0, 350, 0});
    // The short way is 20 degrees, so half of it lands on 0, the identity rotation checked below.
    tweens.LocalRotate(obj, glm::vec3(0, 10, 0), 1.f).SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(AngleDegrees(obj.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)), 0.f, 1e-2f);

    // The negated quaternion is the same orientation: nothing turns at all.
    SceneObject& other = engine.CreateObject("other");
    // The object starts at (1, 0, 0, 0), whose dot product with this target is -1. An
    // interpolation that did not allow for the sign would leave the orientation on the way between
    // the two.
    tweens.Rotate(other, glm::quat(-1, 0, 0, 0), 1.f).SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(AngleDegrees(other.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0.f, 1e-2f);
}

TEST_F(TweenKinds, Jump_HopsOverTheStraightMoveAndLandsOnTheEnd) {
    // A jump to {4, 0, 0} of height 2 with two hops in one second, so each hop takes half a second
    // and covers 2 units of x.
    tweens.Jump(obj, {4, 0, 0}, 2.f, 2, 1.f).SetEase(Ease::Linear);
    struct Sample {
        double at;
        glm::vec3 expected;
    };
    // Two hops: tops at a quarter and three quarters, touching the line in between.
    const std::vector<Sample> samples = {
        {0.25, {1, 2, 0}}, {0.5, {2, 0, 0}}, {0.75, {3, 2, 0}}, {1.0, {4, 0, 0}}};
    double now = 0;
    for (const Sample& s : samples) {
        // Run takes a span, not a point in time, so the sample times are turned into differences
        // of 0.25 s.
        Run(s.at - now);
        now = s.at;
        ExpectNear(glm::vec4(obj.GetTransform().Position(), 0.f), glm::vec4(s.expected, 0.f), 1e-5f);
    }
    // Stricter than the last sample: the landing must be exact, with no trace of the hop or of
    // rounding.
    EXPECT_EQ(obj.GetTransform().Position(), glm::vec3(4, 0, 0));
}

TEST_F(TweenKinds, Ease_DefaultIsOutQuadAndSetEaseReplacesIt) {
    float plain = 0.f, inQuad = 0.f, outBack = 0.f;
    tweens.Float(obj, 0.f, 1.f, 1.f, [&](float v) { plain = v; });
    tweens.Float(obj, 0.f, 1.f, 1.f, [&](float v) { inQuad = v; }).SetEase(Ease::InQuad);
    tweens.Float(obj, 0.f, 1.f, 1.f, [&](float v) { outBack = v; }).SetEase(Ease::OutBack);
    Run(0.5);
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, InQuad gives 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(plain, 0.75f);
    EXPECT_FLOAT_EQ(inQuad, 0.25f);
    Run(0.25);
    EXPECT_GT(outBack, 1.f) << "the overshoot is written, not clamped";
}

TEST_F(TweenKinds, Punch_SwingsAroundTheStartAndEndsExactlyOnIt) {
    // Elasticity decides whether the punch swings back past the start: at 1 it goes to both sides,
    // at 0 it stays on the punched side.
    struct Case {
        float elasticity;
        bool swingsBelowStart;
    };
    for (const Case& c : {Case{1.f, true}, Case{0.f, false}}) {
        SCOPED_TRACE(c.elasticity);
        Engine engine{std::make_unique<ManualClock>()};
        Tweens& tweens = engine.GetService<Tweens>();
        SceneObject& o = engine.CreateObject("o");
        const glm::vec3 start(1.f, 2.f, 0.5f);
        o.GetTransform().SetLocalScale(start);
        tweens.PunchScale(o, glm::vec3(0.5f), 1.f, 4, c.elasticity).SetEase(Ease::Linear);
        float highest = -1e9f, lowest = 1e9f;
        // Fifteen of the sixteen frames in the one-second punch; the last is stepped separately
        // below, so that the swing and the landing are judged apart.
        for (int i = 0; i < 15; ++i) {
            engine.Step(kDt);
            // The punch is the same on all axes, so x stands for the whole vector.
            const float offset = o.GetTransform().LocalScale().x - start.x;
            highest = std::max(highest, offset);
            lowest = std::min(lowest, offset);
        }
        EXPECT_GT(highest, 0.3f);
        if (c.swingsBelowStart) {
            EXPECT_LT(lowest, -0.1f);
        } else {
            EXPECT_GE(lowest, 0.f);
        }
        engine.Step(kDt);
        // An exact comparison, so the closing write has to restore the start scale itself; a small
        // remainder would add up over repeated punches.
        EXPECT_EQ(o.GetTransform().LocalScale(), start);
    }
}

TEST_F(TweenKinds, PunchRotation_EndsOnTheStartRotation) {
    obj.GetTransform().SetLocalEulerAngles({0, 30, 0});
    const glm::quat start = obj.GetTransform().LocalRotation();
    tweens.PunchRotation(obj, {0, 0, 40}, 0.5f, 10, 1.f);
    float most = 0.f;
    // Seven of the eight frames in half a second; the eighth ends the punch and is checked on its
    // own.
    for (int i = 0; i < 7; ++i) {
        engine.Step(kDt);
        most = std::max(most, AngleDegrees(obj.GetTransform().LocalRotation(), start));
    }
    EXPECT_GT(most, 10.f);
    engine.Step(kDt);
    EXPECT_LT(AngleDegrees(obj.GetTransform().LocalRotation(), start), 1e-3f);
}

namespace {

// The shake of a seeded engine, sampled every frame as the angle away from the start rotation.
std::vector<float> ShakeAngles(std::uint64_t seed, bool fadeOut) {
    // A new engine per call starts the random sequence afresh from the seed, so two calls can be
    // compared value by value.
    Engine engine{std::make_unique<ManualClock>(), seed};
    Tweens& tweens = engine.GetService<Tweens>();
    SceneObject& o = engine.CreateObject("o");
    // A start away from identity separates returning to the start from merely returning to no
    // rotation.
    o.GetTransform().SetLocalEulerAngles({10, 0, 0});
    const glm::quat start = o.GetTransform().LocalRotation();
    tweens.ShakeRotation(o, 1.f, 60.f, 8, 90.f, fadeOut).SetEase(Ease::Linear);
    std::vector<float> angles;
    // Sixteen frames cover the whole second, so the last sample is taken after the shake has
    // ended. Sample i belongs to time (i + 1) / 16 s.
    for (int i = 0; i < 16; ++i) {
        engine.Step(kDt);
        angles.push_back(AngleDegrees(o.GetTransform().LocalRotation(), start));
    }
    return angles;
}

}  // namespace

TEST_F(TweenKinds, ShakeRotation_IsReproducibleFadesAndEndsOnTheStart) {
    const std::vector<float> a = ShakeAngles(7, true);
    // Float by float equality: any draw of random numbers that did not come from the seed would
    // break it.
    EXPECT_EQ(a, ShakeAngles(7, true)) << "the same seed shakes the same way";
    EXPECT_NE(a, ShakeAngles(8, true));
    EXPECT_LT(a.back(), 1e-3f) << "back on the start rotation";

    // Samples 1 and 3 of 16 fall on the first shake offsets (8 per second, one every two frames).
    const float early = std::max(a[1], a[3]);
    // Samples 11 and 13 lie on shake offsets as well, at 0.75 s and 0.875 s, against 0.125 s and
    // 0.25 s for the early pair.
    const float late = std::max(a[11], a[13]);
    EXPECT_GT(early, 20.f);
    EXPECT_LT(late, early * 0.6f) << "a fading shake loses strength";
    // With the same seed and no fade, the late offsets have to be larger than the faded ones,
    // which ties the loss of strength to the flag and not to a weak draw.
    const std::vector<float> steady = ShakeAngles(7, false);
    EXPECT_GT(std::max(steady[11], steady[13]), late);
}

namespace {

// A component with just the getter and setter pair that BindProperty takes.
class Tint : public Component {
public:
    glm::vec4 Color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }

private:
    glm::vec4 color_{1.f};
};

}  // namespace

TEST_F(TweenKinds, BindProperty_ReachesTheComponentUntilItIsDestroyed) {
    Tint& tint = obj.AddComponent<Tint>();
    // Watches the component's life; after Destroy the plain reference must no longer be used, so
    // the test asks this handle instead.
    Handle<Tint> alive(tint);
    TweenHandle fade =
        tweens.Fade(obj, BindProperty<glm::vec4>(tint, &Tint::Color, &Tint::SetColor), 0.f, 1.f)
            .SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_FLOAT_EQ(tint.Color().a, 0.5f);
    EXPECT_FLOAT_EQ(tint.Color().r, 1.f);

    tint.Destroy();  // the component alone: the object and its tween live on
    // Half a second of the fade is left, so this runs past its end with the component already
    // gone.
    Run(1.0);
    EXPECT_FALSE(alive.IsAlive());
    EXPECT_FALSE(fade.IsActive()) << "ran to its end, writing to nothing";
}
