/*
 * Drives the land animations for cow, fish, chickens, hive, crops and fruit trees directly,
 * without a playing piece around them. Small fixtures each build a scene, create the objects an
 * animation works on and fill in its handles, after which a test calls the animation, steps frames
 * and reads animator states, transforms, tweens or effects. Calls that set an animator trigger
 * need at least one more frame before the new state can be read, while flags, floats and resets
 * are often checked with no frame in between, to show that they happen inside the call.
 */
#include "AnimationTestScene.h"

#include "animation/BeefDioramaAnimation.h"
#include "animation/ChickenAnimation.h"
#include "animation/CowAnimation.h"
#include "animation/CropsAnimation.h"
#include "animation/EggDioramaAnimation.h"
#include "animation/FishAnimation.h"
#include "animation/FishDioramaAnimation.h"
#include "animation/FruitAnimation.h"
#include "animation/HiveAnimator.h"
#include "animation/TomatoAnimator.h"
#include "core/Layer.h"
#include "platform/math/Rotation.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using animationtest::Scene;
using animationtest::StateOf;

namespace {

// One row of the table that the cow and the fish tests share. The call goes through the
// DioramaAnimation base, so the same row fits both lands; the other fields are what must hold one
// frame later.
struct LandCall {
    const char* name;
    std::function<void(Agrimo::DioramaAnimation&)> call;
    const char* state;  // the animal's state after the call
    bool flying;
    // True only in the boost row: a plain Produce enters the same animator state but leaves
    // IsProducing false, so the flag stands for a running boost and not for the state.
    bool producing;
    bool effectPlays;
};

const std::vector<LandCall>& AnimalLandCalls() {
    static const std::vector<LandCall> calls = {
        {"Produce", [](Agrimo::DioramaAnimation& a) { a.Produce(); }, "Produce", false, false, false},
        {"OnBeginDrag", [](Agrimo::DioramaAnimation& a) { a.OnBeginDrag(); }, "Bounce", true, false, false},
        {"OnBoost(true)", [](Agrimo::DioramaAnimation& a) { a.OnBoost(true); }, "Produce", false, true, true},
    };
    return calls;
}

}  // namespace

// Each call of the cow land reaches the cow's state machine; the idle trigger ends both a drag and a boost.
TEST(BeefDioramaAnimation_Cow, EachCallSwitchesTheCowsState) {
    for (const LandCall& c : AnimalLandCalls()) {
        SCOPED_TRACE(c.name);
        // A new scene for each row, so that no flag, trigger or running effect carries over from
        // the row before.
        Scene s;
        auto& cow = s.Animal<Agrimo::CowAnimation>("Cow", Agrimo::LandAnimatorControllers::Cow());
        auto& fx = s.Effect("BoostFX");
        auto& land = s.engine.CreateObject("Land").AddComponent<Agrimo::BeefDioramaAnimation>();
        land.cow = platform::Handle<Agrimo::CowAnimation>(&cow);
        land.boostFX = platform::Handle<platform::ParticleEffect>(&fx);
        // Gives the animator time to settle in its start state. The check is an ASSERT because a
        // wrong start would make the rest of the row meaningless.
        s.Frames(2);
        ASSERT_EQ(StateOf(cow.animator), "Idle");

        c.call(land);
        // The call only sets a trigger; the animator takes it when the frame updates.
        s.Frames(1);
        EXPECT_EQ(StateOf(cow.animator), c.state);
        EXPECT_EQ(cow.IsFlying, c.flying);
        EXPECT_EQ(cow.IsProducing(), c.producing);
        EXPECT_EQ(fx.IsPlaying(), c.effectPlays);

        // The drop and the end of a boost both bring the cow back to idle.
        if (c.flying) land.OnEndDrag();
        if (c.producing) land.OnBoost(false);
        // The Produce row has neither flag set, so it ends here and its way back to idle is not
        // checked.
        if (c.flying || c.producing) {
            s.Frames(1);
            EXPECT_EQ(StateOf(cow.animator), "Idle");
            EXPECT_FALSE(cow.IsFlying);
            EXPECT_FALSE(cow.IsProducing());
        }
    }
}

TEST(BeefDioramaAnimation_Cow, BoostEffectIsNotRestartedWhilePlaying) {
    Scene s;
    auto& cow = s.Animal<Agrimo::CowAnimation>("Cow", Agrimo::LandAnimatorControllers::Cow());
    auto& fx = s.Effect("BoostFX");
    // Long enough to be still playing at the second boost, 0.5 s in, and short enough to run out
    // by itself before the last check.
    fx.duration = 2.f;
    auto& land = s.engine.CreateObject("Land").AddComponent<Agrimo::BeefDioramaAnimation>();
    land.cow = platform::Handle<Agrimo::CowAnimation>(&cow);
    land.boostFX = platform::Handle<platform::ParticleEffect>(&fx);
    land.OnBoost(true);
    s.Seconds(0.5);
    const float played = fx.PlaybackTime();
    // A restart would set the playback time back to the beginning, so an unchanged time shows that
    // the call left the effect alone.
    land.OnBoost(true);
    EXPECT_FLOAT_EQ(fx.PlaybackTime(), played) << "a playing effect goes on undisturbed";
    land.OnBoost(false);
    // 0.5 s and 2.0 s make 2.5 s, more than the effect's 2 s. It has stopped by now, so if it
    // plays after the next call, that call started it.
    s.Seconds(2.0);
    land.OnBoost(false);
    EXPECT_FALSE(fx.IsPlaying()) << "the end of a boost plays no cow effect";
}

// Same rows as for the cow, with Swim as the resting state in place of Idle. No targets are added
// here, so only the states and flags are tested; the path has its own tests below.
TEST(FishDioramaAnimation_Fish, EachCallSwitchesTheFishsState) {
    for (const LandCall& c : AnimalLandCalls()) {
        SCOPED_TRACE(c.name);
        Scene s;
        auto& fish = s.Animal<Agrimo::FishAnimation>("Fish", Agrimo::LandAnimatorControllers::Fish());
        auto& fx = s.Effect("BoostFX");
        auto& land = s.engine.CreateObject("Land").AddComponent<Agrimo::FishDioramaAnimation>();
        land.fish = platform::Handle<Agrimo::FishAnimation>(&fish);
        land.boostFX = platform::Handle<platform::ParticleEffect>(&fx);
        s.Frames(2);
        ASSERT_EQ(StateOf(fish.animator), "Swim");

        c.call(land);
        s.Frames(1);
        EXPECT_EQ(StateOf(fish.animator), c.state);
        EXPECT_EQ(fish.IsFlying(), c.flying);
        EXPECT_EQ(fish.IsProducing(), c.producing);
        EXPECT_EQ(fx.IsPlaying(), c.effectPlays);

        if (c.flying) land.OnEndDrag();
        if (c.producing) land.OnBoost(false);
        if (c.flying || c.producing) {
            s.Frames(1);
            EXPECT_EQ(StateOf(fish.animator), "Swim");
            EXPECT_FALSE(fish.IsFlying());
            EXPECT_FALSE(fish.IsProducing());
        }
    }
}

namespace {

// A fish with a path. The pointer refers to a component inside the scene held by this struct, so
// it must not outlive the pond.
struct Pond {
    Scene s;
    Agrimo::FishAnimation* fish = nullptr;
    std::vector<glm::vec3> points;

    explicit Pond(std::vector<glm::vec3> path) : points(std::move(path)) {
        fish = &s.Animal<Agrimo::FishAnimation>("Fish", Agrimo::LandAnimatorControllers::Fish());
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The targets are children of the fish's object and are placed in local space, while
            // ModelPosition returns world space. The two agree only as long as the fish's object
            // itself stays unmoved and unturned at the origin.
            auto& t = s.engine.CreateObject("Target" + std::to_string(i), &fish->GetSceneObject());
            t.GetTransform().SetLocalPosition(points[i]);
            fish->targets.push_back(t.GetHandle());
        }
        // The model starts on the first point, so target 0 counts as reached on the first frame
        // and the fish heads for index 1 straight away.
        fish->animator->GetTransform().SetLocalPosition(points.front());
    }
    glm::vec3 ModelPosition() const { return fish->animator->GetTransform().Position(); }

    // The first `count` indices the fish heads for, in order (fewer if it stops choosing for 20 s).
    std::vector<int> Visits(std::size_t count) {
        // The starting index is recorded before a frame has run; after that only changes are
        // added. For the path 0, 1, 2 the list therefore begins with 0 although the fish leaves
        // that index on the first frame.
        std::vector<int> seen{fish->CurrentIndex()};
        for (double t = 0; t < 20.0 && seen.size() < count; t += Scene::Dt) {
            s.Frames(1);
            if (fish->CurrentIndex() != seen.back()) seen.push_back(fish->CurrentIndex());
        }
        return seen;
    }
};

}  // namespace

TEST(FishAnimation_Swim, GoesBackAndForthAlongItsPath) {
    // Four points 0.5 apart: one second of swimming per leg.
    Pond p({{0.f, 0.f, 0.f}, {0.5f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {1.5f, 0.f, 0.f}});
    // An end point appears once per turn: 3 is followed by 2, not by another 3. The first change
    // comes at once and the next seven about a second apart, so the nine entries take some 7 s,
    // well inside the 20 s limit.
    EXPECT_EQ(p.Visits(9), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2}));
}

TEST(FishAnimation_Swim, MovesAtHalfAUnitPerSecondAndFacesTheNextTarget) {
    Pond p({{0.f, 0.f, 0.f}, {0.f, 0.f, 2.f}, {2.f, 0.f, 2.f}});
    p.s.Frames(1);
    ASSERT_EQ(p.fish->CurrentIndex(), 1) << "the first point is reached at once";
    // One second at half a unit per second gives z = 0.5; the tolerance leaves room for a few
    // frames of difference.
    p.s.Seconds(1.0);
    EXPECT_NEAR(p.ModelPosition().z, 0.5f, 0.03f);
    EXPECT_NEAR(p.ModelPosition().x, 0.f, 1e-4f);
    p.s.Seconds(3.0);  // near (0, 0, 2): next is (2, 0, 2), about +x
    ASSERT_EQ(p.fish->CurrentIndex(), 2);
    const glm::vec3 forward = p.fish->animator->GetTransform().Forward();
    // Measured from where the model is and not from (0, 0, 2), since the fish turns to the next
    // target when it is near a point, not exactly on it.
    const glm::vec3 expected = glm::normalize(glm::vec3(2.f, 0.f, 2.f) - p.ModelPosition());
    EXPECT_NEAR(forward.x, expected.x, 0.02f);
    EXPECT_NEAR(forward.z, expected.z, 0.02f);
    EXPECT_NEAR(forward.y, 0.f, 1e-4f);
}

TEST(FishAnimation_Swim, StandsStillWhileCarriedOrBoosted) {
    // The 5 units would take 10 s to swim. The test lets the fish swim for only about 2 s, so it
    // can't reach the end and turn round, which would break the check that z grows.
    Pond p({{0.f, 0.f, 0.f}, {0.f, 0.f, 5.f}});
    p.s.Seconds(1.0);
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(mode == 0 ? "carried" : "boosted");
        if (mode == 0) p.fish->OnBeginDrag();
        else p.fish->OnBoost(true);
        // Taken straight after the call, with no frame between. The later comparison is exact,
        // because a held fish must not drift at all.
        const glm::vec3 at = p.ModelPosition();
        p.s.Seconds(1.0);
        EXPECT_EQ(p.ModelPosition(), at);
        if (mode == 0) p.fish->OnEndDrag();
        else p.fish->OnBoost(false);
        // Half a second of swimming covers 0.25 units, so the threshold of 0.2 still leaves some
        // room for the restart.
        p.s.Seconds(0.5);
        EXPECT_GT(p.ModelPosition().z, at.z + 0.2f) << "swims on afterwards";
    }
}

TEST(FishAnimation_Swim, WithASingleTargetTheIndexTurnsBackToOneAndTheFishHolds) {
    // The only valid index is 0, yet reaching that point moves the index on to 1, past the end of
    // the list. The fish has to hold its place there without reading a target.
    Pond p({{0.f, 0.f, 0.f}});
    p.s.Frames(1);
    EXPECT_EQ(p.fish->CurrentIndex(), 1);
    EXPECT_EQ(p.fish->CurrentDirection(), 1);
    const glm::vec3 at = p.ModelPosition();
    p.s.Seconds(1.0);
    EXPECT_EQ(p.ModelPosition(), at);
}

namespace {

// A land with two chickens. The homes are children of the land and move with it, whereas a flying
// chicken's model is detached, so moving the land opens a gap between the two.
struct Coop {
    Scene s;
    platform::SceneObject* land = nullptr;
    std::vector<Agrimo::ChickenAnimation*> chickens;
    Agrimo::EggDioramaAnimation* egg = nullptr;
    platform::ParticleEffect* fx = nullptr;

    Coop() {
        land = &s.engine.CreateObject("Land");
        egg = &land->AddComponent<Agrimo::EggDioramaAnimation>();
        fx = &s.Effect("EggFX");
        egg->eggFX = platform::Handle<platform::ParticleEffect>(fx);
        for (int i = 0; i < 2; ++i) {
            auto& home = s.engine.CreateObject("Home" + std::to_string(i), land);
            home.GetTransform().SetLocalPosition({static_cast<float>(i), 0.f, 0.f});
            auto& c = s.Animal<Agrimo::ChickenAnimation>("Chicken" + std::to_string(i),
                                                         Agrimo::LandAnimatorControllers::Chicken(), land);
            c.initialPosition = home.GetHandle();
            // The model starts exactly on its home, so the distance is zero until the land moves.
            c.animator->GetTransform().SetPosition(home.GetTransform().Position());
            // Set away from the grid object layer, so that the check after landing shows that the
            // landing assigned it.
            c.GetSceneObject().SetLayer(0);
            chickens.push_back(&c);
            egg->chickens.emplace_back(&c);
        }
        s.Frames(2);
    }
    platform::SceneObject& Model(int i) const { return chickens[static_cast<std::size_t>(i)]->animator->GetSceneObject(); }
    float DistanceHome(int i) const {
        // Both positions are in world space, so the distance also holds while the model has no
        // parent.
        return glm::distance(Model(i).GetTransform().Position(),
                             chickens[static_cast<std::size_t>(i)]->initialPosition->GetTransform().Position());
    }
};

}  // namespace

TEST(EggDioramaAnimation_Chickens, TakeOffTrailTheirSpotsAndLandOnlyAfterTheDrop) {
    Coop c;
    c.egg->OnBeginDrag();
    c.s.Frames(1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(c.chickens[i]->IsFlying);
        EXPECT_FALSE(c.chickens[i]->CanLand);
        EXPECT_EQ(c.Model(i).Parent(), nullptr) << "detached from the land";
        EXPECT_EQ(StateOf(c.chickens[i]->animator), "Fly");
    }
    // The land is carried 3 units away: the chickens stay behind, then close in.
    c.land->GetTransform().SetPosition({0.f, 0.f, 3.f});
    c.s.Frames(1);
    // The gap was 3 units and the chase closes a share of 5 * Dt of it in a frame, which leaves 3
    // * (1 - 5 * Dt).
    const float first = c.DistanceHome(0);
    EXPECT_GT(first, 2.f);
    EXPECT_NEAR(first, 3.f * (1.f - 5.f * static_cast<float>(Scene::Dt)), 0.01f) << "a tenth of the way a frame";
    // The same share goes every frame, so the gap shrinks exponentially: after 2 s it is at most
    // about 3 * e^-10, or 0.00014, far below the limit of 0.1.
    c.s.Seconds(2.0);
    EXPECT_LT(c.DistanceHome(0), 0.1f);
    EXPECT_TRUE(c.chickens[0]->IsFlying) << "home while still carried: keeps flying";
    EXPECT_NEAR(c.Model(0).GetTransform().Forward().x, 0.f, 1e-3f) << "turned about y only, towards +z";

    c.egg->OnEndDrag();
    c.s.Frames(2);  // lands in its update; its animator takes the trigger the next frame
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(c.chickens[i]->IsFlying);
        EXPECT_EQ(c.Model(i).Parent(), &c.chickens[i]->GetSceneObject()) << "re-attached on landing";
        EXPECT_EQ(c.chickens[i]->GetSceneObject().Layer(), Agrimo::Layer::GridObject());
        EXPECT_EQ(c.Model(i).Layer(), Agrimo::Layer::GridObject());
        EXPECT_EQ(StateOf(c.chickens[i]->animator), "Idle");
    }

    // Frames on the ground, then a second lift: the chase runs again.
    c.s.Seconds(1.0);
    c.egg->OnBeginDrag();
    // The land goes from z = 3 to z = 6, which opens the same 3-unit gap as the first lift, so the
    // same figure must come out after one frame.
    c.land->GetTransform().SetPosition({0.f, 0.f, 6.f});
    c.s.Frames(1);
    EXPECT_NEAR(c.DistanceHome(0), 3.f * (1.f - 5.f * static_cast<float>(Scene::Dt)), 0.02f);
}

TEST(EggDioramaAnimation_Chickens, ReleaseMidFlightPutsEveryChickenBackHome) {
    Coop c;
    // Chicken 1 is used because its home is not at the land's origin. The position is local: the
    // land moves 5 units before the release, and the model must come back to its place on the
    // moved land.
    const glm::vec3 home = c.Model(1).GetTransform().LocalPosition();
    c.egg->OnBeginDrag();
    c.land->GetTransform().SetPosition({5.f, 0.f, 0.f});
    c.s.Frames(3);
    // No frame follows before the checks, so the landing and the return to the parent must happen
    // inside OnRelease, unlike a drop, which lands in a later update.
    c.egg->OnRelease();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(c.chickens[i]->IsFlying);
        EXPECT_EQ(c.Model(i).Parent(), &c.chickens[i]->GetSceneObject());
    }
    EXPECT_EQ(c.Model(1).GetTransform().LocalPosition(), home);
}

TEST(EggDioramaAnimation_Chickens, BoostSpeedsLayingUpAndEggsComeAtBothEnds) {
    Coop c;
    c.egg->OnBoost(true);
    c.s.Frames(1);
    for (auto* chicken : c.chickens) {
        EXPECT_FLOAT_EQ(chicken->animator->GetFloat("AnimationBoostSpeed"), 3.f);
        EXPECT_EQ(StateOf(chicken->animator), "Produce");
    }
    EXPECT_TRUE(c.fx->IsPlaying());
    // Stopped by hand, since an effect left over from the start of the boost would satisfy the
    // check below without the end having played anything.
    c.fx->Stop();
    c.egg->OnBoost(false);
    c.s.Frames(1);
    for (auto* chicken : c.chickens) {
        EXPECT_FLOAT_EQ(chicken->animator->GetFloat("AnimationBoostSpeed"), 1.f);
        // Unlike the cow and the fish, whose boost ends in their resting state, a chicken lays
        // once more when the boost is over.
        EXPECT_EQ(StateOf(chicken->animator), "Produce");
    }
    EXPECT_TRUE(c.fx->IsPlaying()) << "the end of a boost lays eggs too";

    c.egg->Produce();
    c.s.Seconds(2.0);
    for (auto* chicken : c.chickens) EXPECT_EQ(StateOf(chicken->animator), "Idle") << "laying returns to idle";
}

namespace {

// The HiveAnimator sits on the land and moves the hive, a child object, so the tests can turn the
// land and the hive separately.
struct Apiary {
    Scene s;
    platform::SceneObject* hive = nullptr;
    Agrimo::HiveAnimator* anim = nullptr;
    platform::ParticleEffect* fx = nullptr;

    Apiary() {
        auto& land = s.engine.CreateObject("Land");
        hive = &s.engine.CreateObject("Hive", &land);
        anim = &land.AddComponent<Agrimo::HiveAnimator>();
        anim->hive = hive->GetHandle();
        fx = &s.Effect("BoostFX");
        anim->boostFX = platform::Handle<platform::ParticleEffect>(fx);
    }
    platform::Tweens& Tweens() { return s.engine.GetService<platform::Tweens>(); }
};

// A turn by a about x alone has w = cos(a/2) and x = sin(a/2), so twice their arctangent gives a
// back: w = 0.985 and x = 0.174 yield 20 degrees. With a y or z part the result would not be the
// angle.
float AngleAboutX(const glm::quat& q) {
    return glm::degrees(2.f * std::atan2(q.x, q.w));
}

}  // namespace

TEST(HiveAnimator_Hive, RocksWithGameTimeAboutX) {
    Apiary a;
    a.s.Seconds(1.0);
    // The angle follows the engine's game time, not the time since the hive was created, so the
    // clock is read after the last frame. At t = 1 the hive stands at sin(1) * 20, about 16.8
    // degrees.
    const float t = static_cast<float>(a.s.engine.GetTime().GameTime());
    const glm::quat r = a.hive->GetTransform().LocalRotation();
    EXPECT_NEAR(AngleAboutX(r), std::sin(t) * 20.f, 0.05f);
    EXPECT_NEAR(r.y, 0.f, 1e-5f);
    EXPECT_NEAR(r.z, 0.f, 1e-5f);
}

TEST(HiveAnimator_Boost, ThreeTapsWithinTheShakeStartOneShakeThenTheRockingResumes) {
    Apiary a;
    a.s.Frames(1);
    a.anim->OnBoost(true);
    EXPECT_TRUE(a.anim->IsShaking());
    EXPECT_TRUE(a.fx->IsPlaying());
    for (int tap = 0; tap < 2; ++tap) {
        a.s.Seconds(0.1);
        a.anim->OnBoost(true);
    }
    EXPECT_EQ(a.Tweens().ActiveCount(), 1u) << "one shake only";
    // The taps came at 0, 0.1 and 0.2 s, so this is 0.45 s after the first. Its 0.4 s shake is
    // over, while a shake restarted by the last tap would run on until 0.6 s.
    a.s.Seconds(0.25);
    EXPECT_FALSE(a.anim->IsShaking()) << "the shake of the first tap ended after 0.4 s";
    // The rocking writes the rotation in its update, so it needs a frame after the shake to take
    // over again.
    a.s.Frames(1);
    const float t = static_cast<float>(a.s.engine.GetTime().GameTime());
    EXPECT_NEAR(AngleAboutX(a.hive->GetTransform().LocalRotation()), std::sin(t) * 20.f, 0.05f);

    a.anim->OnBoost(false);
    EXPECT_FALSE(a.anim->IsShaking()) << "the end of a boost starts nothing";
}

TEST(HiveAnimator_Produce, PunchesTheScaleFromOneAndKillsAShake) {
    Apiary a;
    a.s.Frames(1);
    a.anim->OnBoost(true);
    // Stands for a scale left behind by an unfinished punch. Produce has to go back to 1 before
    // punching, or the hive would end up at 0.7.
    a.hive->GetTransform().SetLocalScale(glm::vec3(0.7f));
    a.anim->Produce();
    EXPECT_FALSE(a.anim->IsShaking());
    EXPECT_EQ(a.hive->GetTransform().LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f)) << "a killed shake resets";
    float largest = 0.f;
    for (int i = 0; i < 10; ++i) {
        a.s.Frames(1);
        // The punch swells and falls back, so the peak is collected frame by frame; a single
        // reading could miss it.
        largest = std::max(largest, a.hive->GetTransform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    a.s.Seconds(0.3);
    EXPECT_NEAR(a.hive->GetTransform().LocalScale().x, 1.f, 1e-4f) << "ends on 1, not on the old 0.7";
}

TEST(HiveAnimator_Drag, LiftSpawnAndReleaseResetTheWorldRotation) {
    const std::vector<std::pair<const char*, std::function<void(Agrimo::HiveAnimator&)>>> calls = {
        {"OnBeginDrag", [](Agrimo::HiveAnimator& h) { h.OnBeginDrag(); }},
        {"OnSpawn", [](Agrimo::HiveAnimator& h) { h.OnSpawn(); }},
        {"OnRelease", [](Agrimo::HiveAnimator& h) { h.OnRelease(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        Apiary a;
        // With the land turned by 90 degrees, a hive reset only in local space would have a world
        // rotation with w = cos(45), about 0.707. Only a reset in world space gives a w of 1.
        a.hive->Parent()->GetTransform().SetEulerAngles({0.f, 90.f, 0.f});
        a.s.Seconds(0.5);
        call(*a.anim);
        const glm::quat r = a.hive->GetTransform().Rotation();
        // The absolute value is compared because q and -q are the same rotation.
        EXPECT_NEAR(std::abs(r.w), 1.f, 1e-5f);
    }
}

namespace {

// Three crops and two effects, so that a call reaching only the first of either list is noticed.
struct Field {
    Scene s;
    std::vector<platform::Animator*> crops;
    std::vector<platform::ParticleEffect*> fx;
    Agrimo::CropsAnimation* anim = nullptr;

    Field() {
        auto& land = s.engine.CreateObject("Land");
        anim = &land.AddComponent<Agrimo::CropsAnimation>();
        for (int i = 0; i < 3; ++i) {
            auto& crop = s.engine.CreateObject("Crop" + std::to_string(i), &land);
            crops.push_back(&crop.AddComponent<platform::Animator>(Agrimo::LandAnimatorControllers::Crop()));
            anim->cropsAnimators.emplace_back(crops.back());
        }
        for (int i = 0; i < 2; ++i) {
            fx.push_back(&s.Effect("FX" + std::to_string(i)));
            anim->cropsProduceFX.emplace_back(fx.back());
        }
        // Lets the crops reach Grown, the state from which the harvest test starts.
        s.Frames(2);
    }
    void ExpectAll(const std::string& state) const {
        for (auto* c : crops) EXPECT_EQ(StateOf(platform::Handle<platform::Animator>(c)), state);
    }
};

}  // namespace

TEST(CropsAnimation_Harvest, ProduceCutsAtOnceAndRegrowsOneSecondLater) {
    Field f;
    f.ExpectAll("Grown");
    f.anim->Produce();
    f.s.Frames(1);
    f.ExpectAll("Harvested");
    for (auto* e : f.fx) EXPECT_TRUE(e->IsPlaying());
    // Another trigger during the wait is dropped by the regrowth.
    f.crops[0]->SetTrigger("Produce");
    f.s.Seconds(0.9);
    f.ExpectAll("Harvested");
    // Together with the 0.9 s and the single frame before, this passes the one-second wait, so the
    // two checks enclose the moment of regrowth.
    f.s.Seconds(0.15);
    f.ExpectAll("Growing");
    // A trigger still set here could cut the crop again as soon as the animator accepted it.
    EXPECT_FALSE(f.crops[0]->IsTriggerSet("Produce"));
    f.s.Seconds(1.0);
    f.ExpectAll("Grown");
}

TEST(CropsAnimation_Spawn, SpawnCutsAndBuildsAfterASecondWithoutEffects) {
    Field f;
    f.anim->OnSpawn();
    f.s.Frames(1);
    f.ExpectAll("Harvested");
    // This is where a spawn differs from a harvest, which plays the effects along with the cut.
    for (auto* e : f.fx) EXPECT_FALSE(e->IsPlaying());
    f.s.Seconds(1.05);
    f.ExpectAll("Growing");
}

TEST(CropsAnimation_Boost, SetsTheSpeedOfEveryCrop) {
    Field f;
    f.anim->OnBoost(true);
    // Read without a frame in between: the speed is written directly and needs no animator update.
    for (auto* c : f.crops) EXPECT_FLOAT_EQ(c->GetFloat("AnimationBoostSpeed"), 3.f);
    f.anim->OnBoost(false);
    for (auto* c : f.crops) EXPECT_FLOAT_EQ(c->GetFloat("AnimationBoostSpeed"), 1.f);
}

namespace {

// Two trees with two fruits each. Every tree and every fruit has the same name, so they are told
// apart only by these lists.
struct Orchard {
    Scene s;
    std::vector<platform::SceneObject*> trees;
    std::vector<platform::SceneObject*> fruits;
    Agrimo::TomatoAnimator* anim = nullptr;
    platform::ParticleEffect* fx = nullptr;

    Orchard() {
        auto& land = s.engine.CreateObject("Land");
        for (int t = 0; t < 2; ++t) {
            auto& tree = s.engine.CreateObject("Tree", &land);
            trees.push_back(&tree);
            for (int i = 0; i < 2; ++i) {
                auto& fruit = s.engine.CreateObject("Fruit", &tree);
                fruit.AddComponent<Agrimo::FruitAnimation>();
                fruits.push_back(&fruit);
            }
        }
        // One fruit hidden at creation still belongs to the plant.
        fruits.back()->SetActive(false);
        anim = &land.AddComponent<Agrimo::TomatoAnimator>();
        // The trees are handed over after AddComponent, so the animation cannot gather their
        // fruits while it is being added. The frame at the end of the constructor gives it the
        // chance to do so.
        for (auto* t : trees) anim->trees.push_back(t->GetHandle());
        fx = &s.Effect("BoostFX");
        anim->boostFX = platform::Handle<platform::ParticleEffect>(fx);
        s.Frames(1);
    }
};

}  // namespace

TEST(TomatoAnimator_Harvest, FruitsVanishAtOnceAndGrowBackOverASecondAfterOne) {
    Orchard o;
    ASSERT_EQ(o.anim->Tomatoes().size(), 4u);
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call == 0 ? "Produce" : "OnSpawn");
        if (call == 0) o.anim->Produce();
        else o.anim->OnSpawn();
        for (auto* f : o.fruits) EXPECT_EQ(f->GetTransform().LocalScale(), glm::vec3(0.f));
        // One second of waiting and half of the one-second growth. The wide limits only ask for a
        // size in between and don't fix the growth curve.
        o.s.Seconds(1.5);
        const float mid = o.fruits[0]->GetTransform().LocalScale().x;
        EXPECT_GT(mid, 0.1f);
        EXPECT_LT(mid, 0.9f);
        // 2.1 s after the call the growth is finished, so the second pass starts from full-sized
        // fruits as well.
        o.s.Seconds(0.6);
        EXPECT_NEAR(o.fruits[0]->GetTransform().LocalScale().x, 1.f, 1e-4f);
    }
}

TEST(TomatoAnimator_Harvest, APickDuringRegrowthKeepsTheFruitPicked) {
    Orchard o;
    o.anim->Build();
    o.s.Seconds(0.5);
    // The regrowth begun by Build is still pending or running here and must be cancelled. At the
    // check half a second later the new pick is still in its own one-second wait, so any size
    // above zero would come from the old growth.
    o.anim->Produce();
    o.s.Seconds(0.5);
    EXPECT_EQ(o.fruits[0]->GetTransform().LocalScale(), glm::vec3(0.f));
}

TEST(TomatoAnimator_Boost, ShakesEveryTreeFromItsRestPoseOnlyWhenBoosted) {
    Orchard o;
    auto& tweens = o.s.engine.GetService<platform::Tweens>();
    // Called with no boost before it, so a shake or an effect seen here could come only from the
    // end call.
    o.anim->OnBoost(false);
    for (auto* t : o.trees) EXPECT_FALSE(tweens.IsTweening(*t));
    EXPECT_FALSE(o.fx->IsPlaying());

    o.anim->OnBoost(true);
    o.s.Seconds(0.1);
    // A lean that no shake is responsible for. If the second boost shook the tree from its current
    // pose, the 40 degrees would remain afterwards.
    o.trees[0]->GetTransform().SetLocalEulerAngles({0.f, 0.f, 40.f});
    o.anim->OnBoost(true);
    EXPECT_EQ(o.trees[0]->GetTransform().LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f)) << "reset before shaking";
    for (auto* t : o.trees) EXPECT_TRUE(tweens.IsTweening(*t));
    // One tween for each of the two trees; shakes added on top of the running ones would make
    // four.
    EXPECT_EQ(tweens.ActiveCount(), 2u) << "a new tap replaces the running shakes";
    EXPECT_TRUE(o.fx->IsPlaying());
    o.s.Seconds(0.4);
    for (auto* t : o.trees) {
        EXPECT_FALSE(tweens.IsTweening(*t));
        EXPECT_NEAR(std::abs(t->GetTransform().LocalRotation().w), 1.f, 1e-4f) << "ends on the rest pose";
    }
}
