// The game's own scene in a small window on a virtual display, built over a staged save in a memory store and
// run on a manual clock; skipped without a display (OpenTestWindow).
#pragma once

#include "../TestWindow.h"

#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "core/SaveManager.h"

#include "platform/backend/GlfwBackend.h"
#include "platform/core/Engine.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform::test {

class GameFrame : public ::testing::Test {
public:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

protected:

    Engine engine{std::make_unique<ManualClock>()};
    GlfwBackend backend{engine};
    Agrimo::ContentLoader::Result loaded = Agrimo::ContentLoader::Load(AGRIMO_DATA_DIR_DEFAULT);

    void SetUp() override {
        ASSERT_TRUE(loaded) << loaded.error;
        OpenTestWindow(backend, kWidth, kHeight);
    }

    // Builds the scene over the save (an empty text: a new game) and runs it until the saved pieces are back
    // and the covering transition is gone.
    void Start(const std::string& save) {
        KeyValueStore::Values values;
        if (!save.empty()) values.emplace(std::string(Corvel::SaveManager::PlayerPrefKey), save);
        engine.GetService<StorageService>().SetStore(std::make_unique<MemoryKeyValueStore>(values));
        Agrimo::GameScene::Build(engine, *loaded.content);
        for (int i = 0; i < 150; ++i) {
            engine.GetManualClock()->Advance(1.0 / 60.0);
            backend.Frame();
        }
    }
};

}  // namespace platform::test
