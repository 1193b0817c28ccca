// Every sprite the built HUD draws, and every sprite tag or style its texts use, resolves in the sprite
// table, so a misspelt name is caught here instead of showing as a blank placeholder.
#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "content/ShippedContent.h"
#include "content/SpriteTable.h"
#include "ui/UIManager.h"
#include "ui/UIRequest.h"
#include "ui/UIRequests.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Agrimo;

TEST(HudSprites, EveryImageAndTextOfTheHudResolvesInTheSpriteTable) {
    const GameContent& content = Agrimo::test::ShippedContent();
    const SpriteTable table = SpriteTable::Build(content);
    platform::Engine engine{std::make_unique<platform::ManualClock>(), 7};
    engine.GetService<platform::StorageService>().SetStore(std::make_unique<platform::MemoryKeyValueStore>());
    GameScene::Build(engine, content);
    engine.StepSeconds(1.0, 1.0 / 30.0);
    UIManager& hud = *UIManager::Instance();

    // A request card with one line, so the card's own sprites are checked even while the tutorial holds the
    // requests back.
    const UIRequests& panel = *hud.UIRequests();
    auto& card = engine.Instantiate(panel.Parts().cardTemplate, panel.Parts().cardsParent.Get());
    const UIRequest::Authored& parts = card.GetComponent<UIRequest>()->Parts();
    engine.Instantiate(parts.itemTemplate, parts.itemsParent.Get());
    for (const std::string& sprite : {parts.unfinishedPanelIcon, parts.finishedPanelIcon, parts.vipPanelIcon}) {
        EXPECT_NE(table.Resolve(sprite), nullptr) << sprite;
    }

    std::size_t images = 0;
    for (const auto* image : hud.GetSceneObject().GetComponentsInChildren<platform::Image>(true)) {
        if (image->sprite.empty()) continue;  // filled in at run time from a resource or land
        ++images;
        EXPECT_NE(table.Resolve(image->sprite), nullptr)
            << image->sprite << " on " << image->GetSceneObject().Name();
    }
    EXPECT_GT(images, 10u);
    for (const auto* label : hud.GetSceneObject().GetComponentsInChildren<platform::TextLabel>(true)) {
        EXPECT_TRUE(table.Unresolved(label->Text()).empty())
            << label->Text() << " on " << label->GetSceneObject().Name();
    }
}
