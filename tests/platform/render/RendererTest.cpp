/*
 * Checks the components that describe what is to be rendered, and the RenderWorld lists that hold
 * the enabled ones. Tests attach components to engine objects, step the engine by fixed amounts,
 * and read back effective material values, world bounds, playback state, trail points or list
 * contents. Effects and trails age through those steps, so the expected numbers follow from step
 * count times step length. Disabling changes the lists at once, while destruction shows only after
 * the next step.
 */
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShaderProperty.h"
#include "platform/render/StaticBatchRoot.h"
#include "platform/render/TextLabel3D.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

using namespace platform;

namespace {

// Each test gets a fresh engine, so the world's lists hold nothing left over from another test.
struct RenderFixture : ::testing::Test {
    Engine engine{std::make_unique<ManualClock>()};
    RenderWorld& world = engine.GetService<RenderWorld>();

    // Two opposite corners are enough here: a mesh takes its bounds from its vertices, and these
    // tests need no triangles.
    static std::shared_ptr<Mesh> UnitCube() {
        auto m = std::make_shared<Mesh>();
        m->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
        return m;
    }
    // Sorted because the world's lists keep no fixed order: taking an entry out can move another
    // into its place. Each handle is dereferenced, so a list that kept a destroyed component would
    // not pass unnoticed.
    template <class T>
    static std::vector<std::string> Names(const std::vector<Handle<T>>& list) {
        std::vector<std::string> out;
        for (auto& h : list) out.push_back(h->GetSceneObject().Name());
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace

TEST_F(RenderFixture, PropertyBlock_OverridesMaterialValuesPerRenderer) {
    auto material = std::make_shared<Material>("Ground", "Lit");
    material->SetFloat("_Fill", 0.25f);
    material->SetColor("_BaseColor", {1, 0, 0, 1});
    material->SetTexture("_MainTex", "grass");

    auto& a = engine.CreateObject("a").AddComponent<MeshRenderer>(UnitCube(), material);
    auto& b = engine.CreateObject("b").AddComponent<MeshRenderer>(UnitCube(), material);
    // A name keeps its id, so an id fetched once can be used in place of the name. The checks
    // below mix both forms on purpose.
    const int fill = ShaderProperty::Id("_Fill");
    EXPECT_EQ(ShaderProperty::Id("_Fill"), fill);
    EXPECT_EQ(ShaderProperty::Name(fill), "_Fill");

    // Read, change, write back, as a component does each frame.
    MaterialPropertyBlock block;
    a.GetPropertyBlock(block);
    EXPECT_TRUE(block.IsEmpty());
    // The material has a _Fill but no _Fill_Clamp, so the first value tests the block's precedence
    // and the second a property that only the block knows.
    block.SetFloat(fill, 0.8f);
    block.SetVector("_Fill_Clamp", {-2, 3, 0, 0});
    EXPECT_EQ(a.EffectiveFloat(fill), 0.25f) << "a block changes nothing until written back";
    a.SetPropertyBlock(block);
    block.SetFloat(fill, 0.9f);
    EXPECT_EQ(a.EffectiveFloat(fill), 0.8f) << "the renderer keeps its own copy";

    struct Case {
        const MeshRenderer* renderer;
        float fill;
        glm::vec4 color;
        glm::vec4 clamp;
    };
    const Case cases[] = {
        {&a, 0.8f, {1, 0, 0, 1}, {-2, 3, 0, 0}},  // block wins where it has a value, material elsewhere
        {&b, 0.25f, {1, 0, 0, 1}, {7, 7, 7, 7}},  // no block: material, then the fallback
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.renderer->EffectiveFloat("_Fill"), c.fill);
        EXPECT_EQ(c.renderer->EffectiveVector("_BaseColor"), c.color);
        // The fallback of 7 appears only when neither block nor material has the property, which
        // tells a missing value from a stored one.
        EXPECT_EQ(c.renderer->EffectiveVector("_Fill_Clamp", glm::vec4(7.f)), c.clamp);
        EXPECT_EQ(c.renderer->EffectiveTexture("_MainTex"), "grass");
    }

    // Changes a single property directly on the renderer, without the read and write back used
    // above.
    a.SetPropertyBlockFloat(fill, 0.6f);
    EXPECT_EQ(a.EffectiveFloat(fill), 0.6f);
    EXPECT_EQ(a.EffectiveVector("_Fill_Clamp"), glm::vec4(-2, 3, 0, 0)) << "set in place, the rest stays";

    material->SetFloat("_Fill", 0.5f);
    EXPECT_EQ(b.EffectiveFloat(fill), 0.5f) << "a shared material changes every renderer using it";
    // Writing back an empty block removes the override: a falls from 0.6 to the material's new
    // 0.5, and _Fill_Clamp to the caller's fallback.
    a.SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(a.HasPropertyBlock());
    EXPECT_EQ(a.EffectiveFloat(fill), 0.5f);
    EXPECT_EQ(a.EffectiveVector("_Fill_Clamp", glm::vec4(7.f)), glm::vec4(7.f));
}

TEST_F(RenderFixture, MeshRenderer_WorldBoundsFollowTheTransform) {
    SceneObject& parent = engine.CreateObject("parent");
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {2, 1, 1}});  // a 2 x 1 x 1 box from the origin
    // No material is given, since bounds need only the mesh and the transform.
    auto& r = engine.CreateObject("child", &parent).AddComponent<MeshRenderer>(mesh, nullptr);
    EXPECT_EQ(r.WorldBounds(), (Bounds{{0, 0, 0}, {2, 1, 1}}));

    parent.GetTransform().SetPosition({10, 0, 0});
    r.GetTransform().SetLocalEulerAngles({0, 90, 0});  // +x turns into -z
    r.GetTransform().SetLocalScale({1, 3, 1});
    // Scaling makes the box 2 x 3 x 1. The turn lays its x extent along z from -2 to 0 and its z
    // extent along x from 0 to 1, and the parent then adds 10 to x.
    Bounds b = r.WorldBounds();
    EXPECT_NEAR(glm::distance(b.min, glm::vec3(10, 0, -2)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(b.max, glm::vec3(11, 3, 0)), 0.f, 1e-5f);

    mesh->SetVertices({{0, 0, 0}, {1, 1, 1}});  // the shared mesh changed
    // The mesh's x extent went from 2 to 1, so min z goes from -2 to -1: the bounds must follow a
    // later change to the mesh, not a value stored earlier.
    EXPECT_NEAR(r.WorldBounds().min.z, -1.f, 1e-5f);
    r.mesh = nullptr;
    EXPECT_NEAR(glm::distance(r.WorldBounds().min, glm::vec3(10, 0, 0)), 0.f, 1e-5f) << "no mesh: a point";
}

TEST_F(RenderFixture, ParticleEffect_StopsAfterItsDurationUnlessLooping) {
    struct Case {
        bool looping;
        bool playingAfter2s;
        float time;
    };
    // Eight steps of 0.25 s make 2 s. A one-shot effect stops and holds its time at the duration,
    // 1.5; a looping one wraps round to 2 - 1.5 = 0.5.
    const Case cases[] = {{false, false, 1.5f}, {true, true, 0.5f}};
    for (const Case& c : cases) {
        auto& fx = engine.CreateObject("fx").AddComponent<ParticleEffect>();
        fx.duration = 1.5f;
        fx.looping = c.looping;
        fx.emission.startLifetime = 0.5f;
        EXPECT_TRUE(fx.IsPlaying()) << "plays when enabled";
        engine.StepFrames(5, 0.25);  // 1.25 s of updates: the first frame only starts it
        EXPECT_TRUE(fx.IsPlaying()) << "looping " << c.looping;
        engine.StepFrames(3, 0.25);
        EXPECT_EQ(fx.IsPlaying(), c.playingAfter2s) << "looping " << c.looping;
        EXPECT_FLOAT_EQ(fx.PlaybackTime(), c.time) << "looping " << c.looping;
        // Removed before the next case, so that two effects never run side by side.
        fx.GetSceneObject().Destroy();
        engine.Step(0.25);
    }
}

TEST_F(RenderFixture, ParticleEffect_StopKeepsItAliveForOneLifetimeAndPlayRestarts) {
    auto& fx = engine.CreateObject("fx").AddComponent<ParticleEffect>();
    fx.playOnEnable = false;
    fx.looping = true;
    fx.emission.startLifetime = 0.5f;
    // The component was already enabled, and so playing, before playOnEnable was cleared.
    // Switching the object off and on ends that playback and enables it again under the new
    // setting.
    fx.GetSceneObject().SetActive(false);
    fx.GetSceneObject().SetActive(true);
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_FALSE(fx.IsAlive());

    fx.Play();
    engine.StepFrames(3, 0.1);
    fx.Play();  // already playing: goes on
    // A restart would have put the time back to 0, so a value above 0.15 shows that the second
    // Play changed nothing.
    EXPECT_GT(fx.PlaybackTime(), 0.15f);
    fx.Stop();
    EXPECT_TRUE(fx.IsAlive());
    // 0.6 s, just over the 0.5 s lifetime, so the last particles emitted before Stop are gone as
    // well.
    engine.StepFrames(6, 0.1);
    EXPECT_FALSE(fx.IsAlive());
    fx.Play();
    EXPECT_EQ(fx.PlaybackTime(), 0.f);

    fx.GetSceneObject().SetActive(false);
    EXPECT_FALSE(fx.IsPlaying()) << "switching it off stops it";
    // Unlike Stop, switching the object off leaves no lifetime to run out: the effect is dead at
    // once.
    EXPECT_FALSE(fx.IsAlive());
}

TEST_F(RenderFixture, TrailRenderer_RecordsWhileEmittingAndForgetsOldPoints) {
    // Frames of 1/8 s; a point lives 0.3 s, so it is seen in three frames (ages 0, 1/8, 1/4).
    const double dt = 0.125;
    SceneObject& item = engine.CreateObject("item");
    auto& trail = item.AddComponent<TrailRenderer>();
    trail.time = 0.3f;
    trail.minVertexDistance = 0.5f;
    // Records the start point at x = 0. After the three moves below it is 3/8 s old, past the 0.3
    // s limit, while the point at x = 1 is 1/4 s old and stays.
    engine.Step(dt);
    for (int i = 1; i <= 3; ++i) {
        item.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        engine.Step(dt);
    }
    std::vector<float> xs;
    for (const auto& p : trail.Points()) xs.push_back(p.position.x);
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 3})) << "oldest first; the start point has aged out";

    item.GetTransform().SetPosition({3.2f, 0, 0});  // closer than minVertexDistance
    engine.Step(dt);
    EXPECT_EQ(trail.Points().back().position, glm::vec3(3, 0, 0));
    // Nothing was added for a move of 0.2, and the point at x = 1 has aged out, which leaves x = 2
    // and x = 3.
    EXPECT_EQ(trail.Points().size(), 2u);

    trail.emitting = false;
    item.GetTransform().SetPosition({9, 0, 0});
    engine.Step(dt);
    EXPECT_EQ(trail.Points().size(), 1u) << "old points go, none are added";
    // The last point, at x = 3, reaches an age of 3/8 s in this step and goes too.
    engine.Step(dt);
    EXPECT_TRUE(trail.Points().empty());

    trail.emitting = true;
    engine.Step(dt);
    EXPECT_EQ(trail.Points().size(), 1u);
    item.SetActive(false);
    item.SetActive(true);
    EXPECT_TRUE(trail.Points().empty()) << "switched on again, it starts a new trail";
    engine.Step(dt);
    EXPECT_EQ(trail.Points().size(), 1u);
    trail.Clear();
    EXPECT_TRUE(trail.Points().empty());
}

TEST_F(RenderFixture, RenderWorld_ListsFollowEnableDisableAndDestroy) {
    SceneObject& group = engine.CreateObject("group");
    auto& a = engine.CreateObject("a", &group).AddComponent<MeshRenderer>();
    engine.CreateObject("b", &group).AddComponent<MeshRenderer>();
    auto& c = engine.CreateObject("c").AddComponent<MeshRenderer>();
    auto& fx = engine.CreateObject("fx").AddComponent<ParticleEffect>();
    auto& label = engine.CreateObject("label", &group).AddComponent<TextLabel3D>();
    auto& trail = engine.CreateObject("trail").AddComponent<TrailRenderer>();
    EXPECT_EQ(Names(world.MeshRenderers()), (std::vector<std::string>{"a", "b", "c"}));

    a.SetEnabled(false);  // from the middle of the list
    EXPECT_EQ(Names(world.MeshRenderers()), (std::vector<std::string>{"b", "c"}));
    c.SetEnabled(false);  // the one that took its place
    EXPECT_EQ(Names(world.MeshRenderers()), (std::vector<std::string>{"b"}));
    a.SetEnabled(true);
    c.SetEnabled(true);
    // Switching off the group takes a, b and the label out of their lists although the components
    // themselves stay enabled; c lies outside the group and remains.
    group.SetActive(false);
    EXPECT_EQ(Names(world.MeshRenderers()), (std::vector<std::string>{"c"}));
    EXPECT_TRUE(world.TextLabels().empty());
    group.SetActive(true);
    EXPECT_EQ(Names(world.MeshRenderers()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Names(world.TextLabels()), (std::vector<std::string>{"label"}));

    // The first call destroys a whole subtree and the second a single component; the lists must
    // let go of both in the same step.
    group.Destroy();
    fx.Destroy();
    EXPECT_EQ(world.MeshRenderers().size(), 3u) << "until the end of the frame";
    engine.Step(0.1);
    EXPECT_EQ(Names(world.MeshRenderers()), (std::vector<std::string>{"c"}));
    EXPECT_TRUE(world.ParticleEffects().empty());
    EXPECT_TRUE(world.TextLabels().empty());
    EXPECT_EQ(Names(world.TrailRenderers()), (std::vector<std::string>{"trail"}));
    (void)label;
    (void)trail;
}

TEST_F(RenderFixture, StaticBatchRoot_IsListedAndNamesItsSubtreeRenderers) {
    SceneObject& props = engine.CreateObject("props");
    engine.CreateObject("rock", &props).AddComponent<MeshRenderer>();
    SceneObject& hidden = engine.CreateObject("fence", &props);
    hidden.AddComponent<MeshRenderer>();
    // An inactive object is left out of the world's lists, but the batch root must still name its
    // renderer. The object "elsewhere" lies outside the subtree and must not appear.
    hidden.SetActive(false);
    engine.CreateObject("elsewhere").AddComponent<MeshRenderer>();

    auto& root = props.AddComponent<StaticBatchRoot>();
    ASSERT_EQ(world.StaticBatchRoots().size(), 1u);
    EXPECT_EQ(world.StaticBatchRoots().front().Get(), &root);
    std::vector<std::string> names;
    for (MeshRenderer* r : root.Renderers()) names.push_back(r->GetSceneObject().Name());
    // Compared unsorted, so the order counts here: the children come in the order in which they
    // were created.
    EXPECT_EQ(names, (std::vector<std::string>{"rock", "fence"}));
    // Disabling the root component alone is enough to take it off the list; its object stays
    // active.
    root.SetEnabled(false);
    EXPECT_TRUE(world.StaticBatchRoots().empty());
}
