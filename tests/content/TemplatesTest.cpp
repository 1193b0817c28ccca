/*
 * Builds the real game scene and spawns through the object pool what the game itself would spawn:
 * each land piece, its merge piece and each flying item. The spawned objects are compared with the
 * authored land records, so a template that has lost a component, a unit or its link to the land
 * data fails here. The scene has to be built and stepped first, as the lists of lands and
 * resources come from the GameResources instance. Every object goes back to the pool after its
 * checks.
 */
#include "content/Templates.h"

#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "content/ShippedContent.h"
#include "core/GameResources.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaMergePart.h"
#include "dioramas/GroundAnimation.h"
#include "dioramas/ItemObject.h"
#include "grid/GridObjectUnit.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/TextLabel3D.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Agrimo;

namespace {

const GameContent& Content() { return Agrimo::test::ShippedContent(); }

}  // namespace

// Every land kind of the bar spawns a piece that knows its record, has one collider unit per authored cell
// laid out on the tiles, a ground visual and a merge piece; every resource has a flying item.
TEST(Templates_GameScene, EveryLandAndResourceHasAWorkingTemplate) {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    GameScene::Build(engine, Content());
    engine.Step(0.02);
    auto& pool = engine.GetService<platform::ObjectPool>();
    // Unit positions are measured with the tile size of the first farm.
    const float tile = Content().farms.front().tileSize;

    for (const auto& entry : GameResources::Instance()->FarmObjects()) {
        SCOPED_TRACE(entry.landData->ID());
        const LandRecord* record = Content().FindLand(entry.landData->ID());
        ASSERT_NE(record, nullptr);
        // The piece is spawned at the origin without rotation, so the world positions of its units
        // equal their offsets within the piece and can be compared directly below.
        auto& object = pool.Spawn(entry.farmButton, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
        auto* piece = object.GetComponent<Diorama>();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->LandData(), entry.landData);
        EXPECT_EQ(piece->Type(), record->type);
        // This has to stop the test on a mismatch, because the loop indexes both lists with the
        // same i.
        ASSERT_EQ(piece->Units().size(), record->units.size());
        for (std::size_t i = 0; i < record->units.size(); ++i) {
            const auto& unit = piece->Units()[i]->GetSceneObject();
            EXPECT_NE(unit.GetComponent<platform::BoxCollider>(), nullptr);
            // The record's second coordinate runs along world z, not y. With a tile of 1.5, for
            // example, cell (1, 2) belongs at (1.5, 0, 3).
            const glm::vec3 expected = tile * glm::vec3(record->units[i].x, 0.f, record->units[i].y);
            EXPECT_LT(glm::distance(unit.GetTransform().Position(), expected), 1e-4f);
        }
        ASSERT_NE(piece->meshProgress.Get(), nullptr);
        EXPECT_LT(piece->MinZ(), piece->MaxZ()) << "the ground visual has a z extent";
        ASSERT_NE(entry.landData->MergeLandPrefab(), nullptr);
        auto& merge = pool.Spawn(entry.landData->MergeLandPrefab(), glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
        EXPECT_NE(merge.GetComponent<DioramaMergePart>()->GetGroundAnimation(), nullptr);
        pool.Release(merge);
        pool.Release(object);
    }

    // This is a copy of the list, so adding money and experience here does not change the game's
    // own resources.
    auto items = GameResources::Instance()->Resources();
    items.push_back(GameResources::Instance()->Money());
    items.push_back(GameResources::Instance()->Xp());
    for (const auto& resource : items) {
        SCOPED_TRACE(resource->ID());
        ASSERT_NE(resource->PoolPrefab(), nullptr);
        auto& object = pool.Spawn(resource->PoolPrefab(), glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
        auto* item = object.GetComponent<ItemObject>();
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->countText.Get(), nullptr);
        EXPECT_FALSE(item->countText->Enabled()) << "the count shows only once it is set";
        pool.Release(object);
    }
}
