/*
 * Tests the small animation components one by one in a bare engine stepped by hand in frames of
 * 0.02 s. Where a component draws a random number, the test scripts the draw first, so waits and
 * variants are known and can be checked at exact times. Scripted values are consumed in the order
 * they are drawn, so a test depends on which draw comes first.
 */
#include "AnimationTestScene.h"

#include "animation/CharacterVictoryBehaviour.h"
#include "animation/CombineMesh.h"
#include "animation/IdleBehaviour.h"
#include "animation/KeepRotation.h"
#include "animation/ParticleSpawner.h"
#include "animation/PropAnimation.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/StaticBatchRoot.h"

#include <gtest/gtest.h>

#include <cmath>

using animationtest::Scene;

namespace {

// An animal on the character controller, whose idle state carries the bored-variant behaviour.
struct Idler {
    Scene s;
    platform::Animator* animator = nullptr;

    Idler() {
        animator = &s.engine.CreateObject("Farmer").AddComponent<platform::Animator>(
            Agrimo::LandAnimatorControllers::Character());
    }
    Agrimo::IdleBehaviour& Idle() const { return *animator->GetBehaviour<Agrimo::IdleBehaviour>("Idle"); }
    float Value() const { return animator->GetFloat("IdleAnimation"); }
};

}  // namespace

TEST(IdleBehaviour_Bored, GetsBoredOnALoopStartPlaysOneLoopAndSettlesBack) {
    Idler a;
    // Entry: the wait is the base plus a draw in [-1, 1]; then the bored variant r = 1.
    a.s.engine.GetRandom().Script({-0.5, 1.0});
    // The first frame enters Idle and uses up the -0.5, leaving the 1.0 for the choice of variant.
    a.s.Frames(1);
    ASSERT_EQ(a.animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a.Idle().TimeUntilIsBored(), Agrimo::LandAnimatorControllers::TimeUntilIsBored - 0.5f);

    // Brings the time to about 5.42 s, just under the 5.5 s wait.
    a.s.Seconds(5.4);
    EXPECT_FALSE(a.Idle().IsBored()) << "not before the wait is over and a loop starts";
    a.s.Seconds(0.7);  // past 5.5 s; the idle clips loop every 2 s, so the next start is at 6 s
    EXPECT_TRUE(a.Idle().IsBored());
    EXPECT_EQ(a.Idle().BoredAnimationTargetValue(), 3);
    EXPECT_GE(a.Value(), 2.f) << "jumps to the plain idle of variant 1, then damps towards 3";
    a.s.Seconds(0.8);
    EXPECT_NEAR(a.Value(), 3.f, 0.05f);

    a.s.Seconds(1.5);  // the bored loop ends at 8 s
    EXPECT_FALSE(a.Idle().IsBored());
    // For this variant 2 is the plain idle and 3 the bored one, so the target steps back by one
    // and the value is damped down to it.
    EXPECT_EQ(a.Idle().BoredAnimationTargetValue(), 2);
    a.s.Seconds(1.0);
    EXPECT_NEAR(a.Value(), 2.f, 0.05f);
}

TEST(CharacterVictoryBehaviour_Enter, PicksAVictoryAnimationOnEveryEntry) {
    Idler a;
    a.s.Frames(1);
    // Two different picks show that the draw is repeated at each entry and not kept from the
    // first.
    for (double pick : {2.0, 0.0}) {
        // Scripted just before the trigger, because the return to Idle between the rounds makes a
        // draw of its own.
        a.s.engine.GetRandom().Script({pick});
        a.animator->SetTrigger("Victory");
        a.s.Frames(1);
        // One frame after the trigger the animator is still blending, so Victory is the next
        // state, yet its variant is already set.
        EXPECT_EQ(a.animator->GetNextStateInfo().name, "Victory");
        EXPECT_FLOAT_EQ(a.animator->GetFloat("VictoryAnimation"), static_cast<float>(pick));
        a.s.Seconds(1.5);
        EXPECT_EQ(a.animator->CurrentStateName(), "Idle") << "back to idle after one pass";
    }
}

TEST(KeepRotation_World, HoldsItsWorldRotationUnderATurningParent) {
    Scene s;
    auto& parent = s.engine.CreateObject("Parent");
    auto& child = s.engine.CreateObject("Label", &parent);
    child.AddComponent<Agrimo::KeepRotation>().startRotation = {90.f, 0.f, 0.f};
    // Without the component the child would inherit this turn and tilt.
    parent.GetTransform().SetEulerAngles({0.f, 37.f, 10.f});
    s.Frames(1);
    const glm::vec3 e = child.GetTransform().EulerAngles();
    EXPECT_NEAR(e.x, 90.f, 0.01f);
    EXPECT_NEAR(child.GetTransform().Forward().y, -1.f, 1e-4f) << "looks straight down whatever the parent";
}

TEST(PropAnimation_Hide, ShrinksAfterItsDelayThenGoesAndInstantHideGoesAtOnce) {
    Scene s;
    auto& prop = s.engine.CreateObject("Fence");
    auto& anim = prop.AddComponent<Agrimo::PropAnimation>();
    anim.delay = {0.2f, 0.6f};
    // The draw is the delay itself, within 0.2 to 0.6, and not a fraction of that range; a
    // fraction of 0.5 would give 0.4 s, and the prop would already be shrinking at 0.45 s.
    s.engine.GetRandom().Script({0.5});
    anim.Hide();
    s.Seconds(0.45);
    EXPECT_EQ(prop.GetTransform().LocalScale(), glm::vec3(1.f)) << "still waiting out its 0.5 s";
    EXPECT_TRUE(prop.ActiveSelf());
    // At 0.8 s in total the wait and the shrinking are both over.
    s.Seconds(0.35);
    EXPECT_FALSE(prop.ActiveSelf());
    EXPECT_NEAR(prop.GetTransform().LocalScale().x, 0.f, 1e-5f);

    auto& other = s.engine.CreateObject("Tree");
    other.AddComponent<Agrimo::PropAnimation>().InstantHide();
    // Checked without running a frame, so the hiding cannot depend on a tween or a delay.
    EXPECT_FALSE(other.ActiveSelf());
}

TEST(ParticleSpawner_Spawn, SpawnsFromThePoolAsItsChildHereOrThere) {
    Scene s;
    auto& owner = s.engine.CreateObject("Spawner");
    owner.GetTransform().SetPosition({1.f, 2.f, 3.f});
    // The owner is turned so that an effect taking over its parent's rotation would be noticed
    // below.
    owner.GetTransform().SetEulerAngles({0.f, 45.f, 0.f});
    auto& spawner = owner.AddComponent<Agrimo::ParticleSpawner>();
    EXPECT_EQ(spawner.Spawn(), nullptr) << "nothing without a template";
    spawner.particle = platform::MakeTemplate("Puff", [](platform::SceneObject& root) {
        root.AddComponent<platform::ParticleEffect>();
    });

    platform::SceneObject* here = spawner.Spawn();
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->Parent(), &owner);
    EXPECT_EQ(here->GetTransform().Position(), glm::vec3(1.f, 2.f, 3.f));
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 when there is none.
    EXPECT_NEAR(std::abs(here->GetTransform().Rotation().w), 1.f, 1e-5f) << "no rotation";
    EXPECT_TRUE(here->GetComponent<platform::ParticleEffect>()->IsPlaying());

    platform::SceneObject* there = spawner.Spawn({5.f, 0.f, -1.f});
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->Parent(), &owner);
    // The argument is a world position: read as local to the moved and turned owner, it would end
    // up elsewhere.
    EXPECT_NEAR(glm::distance(there->GetTransform().Position(), glm::vec3(5.f, 0.f, -1.f)), 0.f, 1e-5f);
    // Both effects came from the pool and are still out; the second call did not take back the
    // first.
    EXPECT_EQ(s.engine.GetService<platform::ObjectPool>().InUseCount(spawner.particle), 2u);
}

TEST(CombineMesh_Start, MarksItsObjectForStaticBatchingBeforeTheFirstFrame) {
    Scene s;
    auto& decor = s.engine.CreateObject("Decor");
    decor.AddComponent<Agrimo::CombineMesh>();
    EXPECT_EQ(decor.GetComponent<platform::StaticBatchRoot>(), nullptr);
    s.Frames(1);
    EXPECT_NE(decor.GetComponent<platform::StaticBatchRoot>(), nullptr);
    s.Frames(1);
    // A second frame adds no second marker, so the marking happens once.
    EXPECT_EQ(decor.GetComponents<platform::StaticBatchRoot>().size(), 1u);
}
