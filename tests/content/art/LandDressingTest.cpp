#include "content/art/LandDressing.h"

#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "content/ShippedContent.h"
#include "content/art/FillGrowth.h"
#include "content/art/ReadyPop.h"
#include "core/GameResources.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaMergePart.h"
#include "dioramas/GroundAnimation.h"

#include "animation/DioramaAnimation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderProperty.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace Agrimo;

namespace {

const GameContent& Content() { return Agrimo::test::ShippedContent(); }

struct Scene {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    Scene() {
        GameScene::Build(engine, Content());
        engine.Step(0.02);
    }
    platform::ObjectPool& Pool() { return engine.GetService<platform::ObjectPool>(); }
    platform::SceneObject& Spawn(const platform::TemplateRef& t) {
        return Pool().Spawn(t, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    }
};

// Every mesh of an instance, inactive parts included.
std::vector<const platform::MeshRenderer*> Renderers(const platform::SceneObject& o) {
    std::vector<const platform::MeshRenderer*> out;
    for (auto* r : o.GetComponentsInChildren<platform::MeshRenderer>(true)) out.push_back(r);
    if (auto* r = o.GetComponent<platform::MeshRenderer>()) out.push_back(r);
    return out;
}

// A dressed model: coloured vertices and a material on every mesh, more than `minTriangles` in all.
void ExpectDressed(const platform::SceneObject& o, std::size_t minTriangles) {
    const auto renderers = Renderers(o);
    ASSERT_FALSE(renderers.empty());
    std::size_t triangles = 0;
    for (const auto* r : renderers) {
        ASSERT_NE(r->mesh, nullptr);
        ASSERT_NE(r->material, nullptr) << r->GetSceneObject().Name();
        EXPECT_NE(r->material->shaderName, "Agrimo/Placeholder");
        EXPECT_EQ(r->mesh->Colors().size(), r->mesh->Vertices().size()) << r->mesh->name;
        triangles += r->mesh->TriangleCount();
    }
    EXPECT_GT(triangles, minTriangles);
}

// Two instances of one template draw the very same meshes, so the renderer batches them.
void ExpectSharedMeshes(const platform::SceneObject& a, const platform::SceneObject& b) {
    std::multiset<const platform::Mesh*> ma, mb;
    for (const auto* r : Renderers(a)) ma.insert(r->mesh.get());
    for (const auto* r : Renderers(b)) mb.insert(r->mesh.get());
    EXPECT_EQ(ma, mb);
}

}  // namespace

TEST(LandDressing, EveryLandMergePieceAndItemIsDressedWithSharedMeshes) {
    Scene s;
    for (const auto& entry : GameResources::Instance()->FarmObjects()) {
        SCOPED_TRACE(entry.landData->ID());
        auto& a = s.Spawn(entry.farmButton);
        auto& b = s.Spawn(entry.farmButton);
        ExpectDressed(a, 100u);  // far more than a placeholder box
        ExpectSharedMeshes(a, b);
        auto& ma = s.Spawn(entry.landData->MergeLandPrefab());
        auto& mb = s.Spawn(entry.landData->MergeLandPrefab());
        ExpectDressed(ma, 0u);
        ExpectSharedMeshes(ma, mb);
    }
    auto items = GameResources::Instance()->Resources();
    items.push_back(GameResources::Instance()->Money());
    items.push_back(GameResources::Instance()->Xp());
    std::set<const platform::Mesh*> itemMeshes;
    for (const auto& resource : items) {
        SCOPED_TRACE(resource->ID());
        auto& a = s.Spawn(resource->PoolPrefab());
        auto& b = s.Spawn(resource->PoolPrefab());
        ExpectDressed(a, 12u);
        ExpectSharedMeshes(a, b);
        itemMeshes.insert(Renderers(a).front()->mesh.get());
    }
    EXPECT_EQ(itemMeshes.size(), items.size()) << "every resource flies as a model of its own";
}

// Each land kind moves: it has its animation behaviour, and every state machine on it has a controller.
TEST(LandDressing, EveryLandHasItsAnimationBehaviourAndControllers) {
    Scene s;
    for (const auto& entry : GameResources::Instance()->FarmObjects()) {
        SCOPED_TRACE(entry.landData->ID());
        auto& object = s.Spawn(entry.farmButton);
        auto* piece = object.GetComponent<Diorama>();
        ASSERT_NE(piece, nullptr);
        EXPECT_NE(piece->animator.Get(), nullptr);
        for (auto* animator : object.GetComponentsInChildren<platform::Animator>(true)) {
            EXPECT_NE(animator->Controller(), nullptr) << animator->GetSceneObject().Name();
        }
    }
}

// Crops grow with the production fill of their land: short at the start of a cycle, full grown at its end.
TEST(LandDressing, CropsGrowWithTheProductionFill) {
    Scene s;
    for (const auto& entry : GameResources::Instance()->FarmObjects()) {
        if (entry.type != Type::Wheat) continue;
        auto& object = s.Spawn(entry.farmButton);
        auto* piece = object.GetComponent<Diorama>();
        auto growths = object.GetComponentsInChildren<FillGrowth>(true);
        ASSERT_FALSE(growths.empty());
        piece->UpdateGroundAnimation(0.f);
        s.engine.Step(0.02);
        const float empty = growths.front()->GetTransform().LocalScale().y;
        piece->UpdateGroundAnimation(1.f);
        s.engine.Step(0.02);
        const float full = growths.front()->GetTransform().LocalScale().y;
        EXPECT_LT(empty, 0.6f);
        EXPECT_FLOAT_EQ(full, 1.f);
        return;
    }
    FAIL() << "no wheat land in the content";
}

// Fruit ripens with the production fill: the tinted part shows its empty colour at the start of a cycle and its
// full colour at the end, and the renderer's other overrides stay as they were.
TEST(LandDressing, FruitRipensWithTheProductionFillAndKeepsItsOtherOverrides) {
    Scene s;
    int tinted = 0;
    for (const auto& entry : GameResources::Instance()->FarmObjects()) {
        SCOPED_TRACE(entry.landData->ID());
        auto& object = s.Spawn(entry.farmButton);
        auto* piece = object.GetComponent<Diorama>();
        for (FillGrowth* growth : object.GetComponentsInChildren<FillGrowth>(true)) {
            platform::MeshRenderer* r = growth->tinted.Get();
            if (!r) continue;
            ++tinted;
            r->SetPropertyBlockFloat(platform::ShaderProperty::Id("_Probe"), 0.25f);
            piece->UpdateGroundAnimation(0.f);
            s.engine.Step(0.02);
            EXPECT_EQ(r->EffectiveVector("_BaseColor"), growth->emptyColor);
            piece->UpdateGroundAnimation(1.f);
            s.engine.Step(0.02);
            EXPECT_EQ(r->EffectiveVector("_BaseColor"), growth->fullColor);
            EXPECT_EQ(r->EffectiveFloat("_Probe"), 0.25f);
        }
    }
    EXPECT_GT(tinted, 0) << "no land in the content ripens";
}

// A land pops once when its cycle completes, not again while it stays ready, and again after the next cycle.
TEST(LandDressing, ALandPopsOnceEachTimeItsCycleCompletes) {
    Scene s;
    for (const auto& entry : GameResources::Instance()->FarmObjects()) {
        SCOPED_TRACE(entry.landData->ID());
        auto& object = s.Spawn(entry.farmButton);
        auto* piece = object.GetComponent<Diorama>();
        auto* pop = object.GetComponentInChildren<ReadyPop>(true);
        ASSERT_NE(pop, nullptr);
        const float fills[] = {0.2f, 0.7f, 1.f, 1.02f, 1.02f, 0.f, 0.5f, 1.f};
        const int pops[] = {0, 0, 1, 1, 1, 1, 1, 2};
        for (std::size_t i = 0; i < std::size(fills); ++i) {
            piece->UpdateGroundAnimation(fills[i]);
            s.engine.Step(0.02);
            EXPECT_EQ(pop->PopCount(), pops[i]) << "after fill " << fills[i];
        }
    }
}
