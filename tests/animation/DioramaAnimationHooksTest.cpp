/*
 * Checks that a placed piece passes spawn, harvest, boost, lift and drop on to its land animation.
 * A wrapped wheat template hangs a crop or a cow under the piece's rotating part and stores the
 * matching animation in the piece's animator handle. The tests then act on the scene as a player
 * would, let time pass, and read the result off the Animator below the piece.
 */
#include "../dioramas/DioramaTestScene.h"

#include "animation/BeefDioramaAnimation.h"
#include "animation/CowAnimation.h"
#include "animation/CropsAnimation.h"
#include "animation/LandAnimatorControllers.h"
#include "platform/animation/Animator.h"

#include <gtest/gtest.h>

#include <string>

using dioramatest::Scene;

namespace {

// While a transition runs, this gives the state being entered, so a check made right after a
// trigger doesn't see the state being left.
std::string StateOf(const platform::Animator& a) {
    return a.IsInTransition() ? a.GetNextStateInfo().name : a.CurrentStateName();
}

// The scene's wheat piece with a crop land animation (one crop) and a cow land animation on the wheat
// kind's land: the piece calls one of them, `useCow` says which.
platform::TemplateRef AnimatedWheat(const platform::TemplateRef& base, bool useCow) {
    // The lambda can outlive this call, so it keeps its own copies of both arguments.
    return platform::MakeTemplate(useCow ? "CowWheat" : "CropWheat", [base, useCow](platform::SceneObject& root) {
        // Must come first: the base template supplies the Diorama and the parentOnRotate that the
        // lines below read.
        base->Build(root);
        auto& e = root.GetEngine();
        auto* piece = root.GetComponent<Diorama>();
        platform::SceneObject& rotating = *piece->parentOnRotate;
        if (useCow) {
            auto& cowObject = e.CreateObject("Cow", &rotating);
            auto& model = e.CreateObject("Model", &cowObject);
            auto& cow = cowObject.AddComponent<Agrimo::CowAnimation>();
            cow.animator = platform::Handle<platform::Animator>(
                &model.AddComponent<platform::Animator>(Agrimo::LandAnimatorControllers::Cow()));
            auto& anim = rotating.AddComponent<Agrimo::BeefDioramaAnimation>();
            anim.cow = platform::Handle<Agrimo::CowAnimation>(&cow);
            piece->animator = platform::Handle<Agrimo::DioramaAnimation>(&anim);
        } else {
            auto& crop = e.CreateObject("Crop", &rotating);
            auto& anim = rotating.AddComponent<Agrimo::CropsAnimation>();
            anim.cropsAnimators.emplace_back(&crop.AddComponent<platform::Animator>(Agrimo::LandAnimatorControllers::Crop()));
            piece->animator = platform::Handle<Agrimo::DioramaAnimation>(&anim);
        }
    });
}

platform::Animator& AnimatorOf(const Diorama& d) {
    return *d.GetSceneObject().GetComponentInChildren<platform::Animator>();
}

}  // namespace

// The pool's spawn, a harvest and the boost of a tap reach the crops through the real piece.
TEST(DioramaAnimation_Hooks, SpawnHarvestAndBoostReachTheCrops) {
    Scene s;
    auto tmpl = AnimatedWheat(s.wheatPiece, false);
    Diorama& piece = s.Place(tmpl, 2, 2);
    platform::Animator& crop = AnimatorOf(piece);
    EXPECT_EQ(StateOf(crop), "Harvested") << "a spawned land starts cut";
    // Together with the roughly 0.2 s that pass inside Place, this crosses the one-second wait.
    s.Seconds(0.9);  // 1.1 s after the spawn
    EXPECT_EQ(StateOf(crop), "Growing") << "and starts growing one second after the spawn";

    s.Seconds(10.0);  // the wheat cycle has run out
    s.TapTile(2, 2);
    s.Frames(1);
    EXPECT_EQ(StateOf(crop), "Harvested") << "the harvest cuts at once";
    EXPECT_FLOAT_EQ(crop.GetFloat("AnimationBoostSpeed"), 3.f) << "the tap boosts";
    s.Seconds(1.2);
    EXPECT_EQ(StateOf(crop), "Growing") << "regrowing one second after the harvest";
    // About 2.2 s have now passed since the tap, which is longer than the boost lasts.
    s.Seconds(1.0);
    EXPECT_FLOAT_EQ(crop.GetFloat("AnimationBoostSpeed"), 1.f) << "the end of the boost";
}

TEST(DioramaAnimation_Hooks, LiftAndDropReachTheCow) {
    Scene s;
    auto tmpl = AnimatedWheat(s.wheatPiece, true);
    Diorama& piece = s.Place(tmpl, 2, 2);
    platform::Animator& cow = AnimatorOf(piece);
    auto* cowAnimation = piece.GetSceneObject().GetComponentInChildren<Agrimo::CowAnimation>();
    s.Frames(1);
    ASSERT_EQ(StateOf(cow), "Idle");

    s.Lift(2, 2);
    ASSERT_EQ(piece.State(), Agrimo::State::Dragged);
    EXPECT_TRUE(cowAnimation->IsFlying);
    EXPECT_EQ(StateOf(cow), "Bounce");

    s.input->Release(0);
    s.Seconds(0.3);
    // The drag is ended on the piece itself; the half second after it gives the cow's animator
    // time to take the trigger back to idle.
    piece.EndDrag();
    s.Seconds(0.5);
    EXPECT_FALSE(cowAnimation->IsFlying);
    EXPECT_EQ(StateOf(cow), "Idle");
}
