#include "animation/LandAnimatorControllers.h"

#include "animation/CharacterVictoryBehaviour.h"
#include "animation/IdleBehaviour.h"
#include "platform/animation/AnimationClip.h"
#include "platform/math/Rotation.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace Agrimo {

namespace {

using platform::AnimationClip;
using platform::AnimatorController;
using ClipRef = std::shared_ptr<const AnimationClip>;

// The clips move the model's child "Body", never the model itself: the animal components move and turn the
// model in the world (chasing a spot, swimming a path) and the clips must not fight them.
constexpr const char* Body = "Body";

float Wave(float t, float cycles) { return std::sin(t * glm::two_pi<float>() * cycles); }

// Slow breathing: a small vertical stretch.
ClipRef Breathe(float length) {
    auto clip = std::make_shared<AnimationClip>(length, true);
    clip->LocalScale(Body, [](float t) { return glm::vec3(1.f, 1.f + 0.03f * Wave(t, 1.f), 1.f); });
    return clip;
}

// A bored variant: the body sways about y, wider for later variants.
ClipRef Fidget(float length, float degrees) {
    auto clip = std::make_shared<AnimationClip>(length, true);
    clip->LocalRotation(Body, [degrees](float t) {
        return platform::EulerToQuat({0.f, degrees * Wave(t, 2.f), 0.f});
    });
    return clip;
}

// Hopping in place, used while a land is carried.
ClipRef Hop(float length, float height) {
    auto clip = std::make_shared<AnimationClip>(length, true);
    clip->LocalPosition(Body, [height](float t) { return glm::vec3(0.f, height * std::abs(Wave(t, 0.5f)), 0.f); });
    return clip;
}

// A quick squash and stretch, the "working" pulse of a producing animal.
ClipRef Pulse(float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>(length, loop);
    clip->LocalScale(Body, [](float t) {
        const float s = 0.12f * Wave(t, 2.f);
        return glm::vec3(1.f + s, 1.f - s, 1.f + s);
    });
    return clip;
}

// Pecking at the ground: the body dips forward twice.
ClipRef Peck(float length) {
    auto clip = std::make_shared<AnimationClip>(length, true);
    clip->LocalRotation(Body, [](float t) {
        return platform::EulerToQuat({28.f * std::max(0.f, Wave(t, 2.f)), 0.f, 0.f});
    });
    return clip;
}

// A leap out of the water and back, turning head over tail.
ClipRef Jump(float length) {
    auto clip = std::make_shared<AnimationClip>(length, true);
    clip->LocalPosition(Body, [](float t) { return glm::vec3(0.f, 0.5f * std::sin(glm::pi<float>() * t), 0.f); });
    clip->LocalRotation(Body, [](float t) { return platform::EulerToQuat({-60.f + 120.f * t, 0.f, 0.f}); });
    return clip;
}

using BoredClip = ClipRef (*)(int variant);

ClipRef Sway(int variant) { return Fidget(2.f, 15.f + 10.f * static_cast<float>(variant)); }
ClipRef PeckOrLook(int variant) { return variant == 0 ? Peck(1.f) : Fidget(2.f, 35.f); }

// An idle state whose float "IdleAnimation" blends between plain idles (even values) and bored
// variants (odd values), with the behaviour that picks the variants.
void AddIdleState(AnimatorController& c, const std::string& name, BoredClip bored = Sway) {
    auto& idle = c.AddState(name);
    idle.BlendBy("IdleAnimation");
    for (int r = 0; r < LandAnimatorControllers::NumberOfBoredAnimations; ++r) {
        idle.AddBlendClip(static_cast<float>(2 * r), Breathe(2.f));
        idle.AddBlendClip(static_cast<float>(2 * r + 1), bored(r));
    }
    idle.AddBehaviour<IdleBehaviour>(LandAnimatorControllers::TimeUntilIsBored,
                                     LandAnimatorControllers::NumberOfBoredAnimations);
}

// A trigger that leads from any state to `state` (not restarting it when it already plays).
void AnyStateOn(AnimatorController& c, const std::string& trigger, const std::string& state, float fade) {
    c.AddAnyStateTransition(state).Trigger(trigger).Duration(fade);
}

std::shared_ptr<const AnimatorController> BuildCow() {
    auto c = std::make_shared<AnimatorController>("Cow");
    c->AddTrigger("Produce").AddTrigger("Idle").AddTrigger("Bounce").AddFloat("IdleAnimation");
    AddIdleState(*c, "Idle");
    c->AddState("Produce", Pulse(0.6f, true));
    c->AddState("Bounce", Hop(0.5f, 0.3f));
    AnyStateOn(*c, "Produce", "Produce", 0.1f);
    AnyStateOn(*c, "Idle", "Idle", 0.2f);
    AnyStateOn(*c, "Bounce", "Bounce", 0.1f);
    return c;
}

std::shared_ptr<const AnimatorController> BuildChicken() {
    auto c = std::make_shared<AnimatorController>("Chicken");
    c->AddTrigger("Fly").AddTrigger("Idle").AddTrigger("Produce");
    c->AddFloat("AnimationBoostSpeed", 1.f).AddFloat("IdleAnimation");
    AddIdleState(*c, "Idle", PeckOrLook);
    auto fly = std::make_shared<AnimationClip>(0.25f, true);
    fly->LocalRotation(Body, [](float t) { return platform::EulerToQuat({10.f * Wave(t, 1.f), 0.f, 0.f}); });
    c->AddState("Fly", fly);
    // Laying an egg: one pulse, faster while boosted, then back to idle.
    auto& produce = c->AddState("Produce", Pulse(0.8f, false)).SpeedParameter("AnimationBoostSpeed");
    produce.AddTransition("Idle").ExitTime(1.f).Duration(0.2f);
    AnyStateOn(*c, "Fly", "Fly", 0.1f);
    AnyStateOn(*c, "Idle", "Idle", 0.2f);
    // Every tap of a boost lays again, also in the middle of a laying.
    c->AddAnyStateTransition("Produce").Trigger("Produce").Duration(0.1f).CanTransitionToSelf(true);
    return c;
}

std::shared_ptr<const AnimatorController> BuildFish() {
    auto c = std::make_shared<AnimatorController>("Fish");
    c->AddTrigger("Bounce").AddTrigger("Swim").AddTrigger("Produce");
    auto swim = std::make_shared<AnimationClip>(1.f, true);
    swim->LocalRotation(Body, [](float t) { return platform::EulerToQuat({0.f, 12.f * Wave(t, 1.f), 0.f}); });
    c->AddState("Swim", swim);
    c->AddState("Bounce", Hop(0.4f, 0.4f));
    c->AddState("Produce", Jump(0.7f));
    AnyStateOn(*c, "Swim", "Swim", 0.2f);
    AnyStateOn(*c, "Bounce", "Bounce", 0.1f);
    AnyStateOn(*c, "Produce", "Produce", 0.1f);
    return c;
}

std::shared_ptr<const AnimatorController> BuildCrop() {
    auto c = std::make_shared<AnimatorController>("Crop");
    c->AddTrigger("Produce").AddTrigger("Spawn").AddFloat("AnimationBoostSpeed", 1.f);
    // The crop object itself is scaled: a crop has no component of its own that moves it.
    auto sway = std::make_shared<AnimationClip>(2.f, true);
    sway->LocalRotation("", [](float t) { return platform::EulerToQuat({4.f * Wave(t, 1.f), 0.f, 0.f}); });
    auto cut = std::make_shared<AnimationClip>(0.2f, false);
    cut->LocalScale("", [](float t) { return glm::vec3(1.f, 1.f - 0.9f * t, 1.f); });
    auto grow = std::make_shared<AnimationClip>(0.8f, false);
    grow->LocalScale("", [](float t) { return glm::vec3(1.f, 0.1f + 0.9f * t, 1.f); });
    c->AddState("Grown", sway).SpeedParameter("AnimationBoostSpeed");
    c->AddState("Harvested", cut).SpeedParameter("AnimationBoostSpeed");
    c->AddState("Growing", grow).SpeedParameter("AnimationBoostSpeed").AddTransition("Grown").ExitTime(1.f);
    AnyStateOn(*c, "Produce", "Harvested", 0.f);
    AnyStateOn(*c, "Spawn", "Growing", 0.f);
    return c;
}

std::shared_ptr<const AnimatorController> BuildBees() {
    auto c = std::make_shared<AnimatorController>("Bees");
    auto circle = std::make_shared<AnimationClip>(3.f, true);
    circle->LocalRotation(Body, [](float t) { return platform::EulerToQuat({0.f, 360.f * t, 0.f}); });
    circle->LocalPosition(Body, [](float t) { return glm::vec3(0.f, 0.06f * Wave(t, 3.f), 0.f); });
    c->AddState("Fly", circle);
    return c;
}

std::shared_ptr<const AnimatorController> BuildTruck() {
    auto c = std::make_shared<AnimatorController>("Truck");
    c->AddTrigger("Leave");
    auto idle = std::make_shared<AnimationClip>(0.3f, true);
    idle->LocalPosition(Body, [](float t) { return glm::vec3(0.f, 0.015f * std::abs(Wave(t, 1.f)), 0.f); });
    // Pulls away slowly, then faster, out of sight of the farm.
    auto leave = std::make_shared<AnimationClip>(1.5f, false);
    leave->LocalPosition(Body, [](float t) { return glm::vec3(0.f, 0.02f * std::abs(Wave(t, 6.f)), 14.f * t * t); });
    c->AddState("Idle", idle);
    c->AddState("Leave", leave);
    AnyStateOn(*c, "Leave", "Leave", 0.f);
    return c;
}

std::shared_ptr<const AnimatorController> BuildCharacter() {
    auto c = std::make_shared<AnimatorController>("Character");
    c->AddTrigger("Victory").AddFloat("IdleAnimation").AddFloat("VictoryAnimation");
    AddIdleState(*c, "Idle");
    auto& victory = c->AddState("Victory");
    victory.BlendBy("VictoryAnimation");
    for (int i = 0; i < LandAnimatorControllers::NumberOfVictoryAnimations; ++i) {
        victory.AddBlendClip(static_cast<float>(i), Hop(1.f, 0.2f + 0.15f * static_cast<float>(i)));
    }
    victory.AddBehaviour<CharacterVictoryBehaviour>(LandAnimatorControllers::NumberOfVictoryAnimations);
    victory.AddTransition("Idle").ExitTime(1.f).Duration(0.2f);
    AnyStateOn(*c, "Victory", "Victory", 0.1f);
    return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> LandAnimatorControllers::Cow() {
    static const auto c = BuildCow();
    return c;
}
std::shared_ptr<const AnimatorController> LandAnimatorControllers::Chicken() {
    static const auto c = BuildChicken();
    return c;
}
std::shared_ptr<const AnimatorController> LandAnimatorControllers::Fish() {
    static const auto c = BuildFish();
    return c;
}
std::shared_ptr<const AnimatorController> LandAnimatorControllers::Crop() {
    static const auto c = BuildCrop();
    return c;
}
std::shared_ptr<const AnimatorController> LandAnimatorControllers::Bees() {
    static const auto c = BuildBees();
    return c;
}
std::shared_ptr<const AnimatorController> LandAnimatorControllers::Truck() {
    static const auto c = BuildTruck();
    return c;
}
std::shared_ptr<const AnimatorController> LandAnimatorControllers::Character() {
    static const auto c = BuildCharacter();
    return c;
}

}  // namespace Agrimo
