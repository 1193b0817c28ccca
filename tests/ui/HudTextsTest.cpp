// Every label of the built HUD that shows a text of the tables, and every hint a touch can show, names a key
// both tables have, so a misspelt key is caught here instead of showing as itself on screen.
#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "ui/GameFeedback.h"
#include "ui/UILocalizedText.h"

#include "core/TextTablesScene.h"

#include "platform/core/Engine.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Agrimo;

TEST(HudTexts, EveryLocalizedLabelOfTheSceneNamesAKeyOfBothTables) {
    const GameContent& content = test::ShippedContent();
    platform::Engine engine{std::make_unique<platform::ManualClock>(), 7};
    engine.GetService<platform::StorageService>().SetStore(std::make_unique<platform::MemoryKeyValueStore>());
    GameScene::Build(engine, content);
    engine.StepSeconds(1.0, 1.0 / 30.0);

    const auto labels = engine.FindComponents<UILocalizedText>(true);
    ASSERT_GT(labels.size(), 20u) << "the HUD's panels, popups and tutorial lines";
    for (const UILocalizedText* label : labels) {
        for (const TextTable& table : content.texts) {
            EXPECT_TRUE(table.entries.count(label->key)) << label->GetSceneObject().Name() << ": no '" << label->key
                                                         << "' in texts." << table.language << ".json";
        }
    }
}

TEST(HudTexts, EveryHintOfATouchNamesAKeyOfBothTables) {
    for (const std::string_view key : GameFeedback::HintKeys) {
        for (const TextTable& table : test::ShippedContent().texts) {
            EXPECT_TRUE(table.entries.count(std::string(key))) << "no '" << key << "' in texts." << table.language << ".json";
        }
    }
}
