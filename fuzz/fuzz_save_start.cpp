// The stored save text through the game's own start: read and salvaged, the farm loaded, its pieces back on
// the grid, then saved. A game must always be loaded, and what it saves must read back with nothing to mend.
// A whole start costs about a tenth of a second under the sanitizers; fuzz_save covers the reader fast.
#include "FuzzGame.h"

#include "content/GameScene.h"
#include "core/Farm.h"
#include "core/SaveContainer.h"
#include "core/SaveManager.h"

#include "platform/core/Engine.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/StorageService.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLogs();
    const Agrimo::GameContent& content = fuzz::GameData();
    platform::KeyValueStore::Values stored{
        {std::string(Corvel::SaveManager::PlayerPrefKey), std::string(reinterpret_cast<const char*>(data), size)}};
    {
        platform::Engine engine(std::make_unique<platform::ManualClock>(), 7);
        auto owned = std::make_unique<platform::MemoryKeyValueStore>(stored);
        platform::MemoryKeyValueStore& store = *owned;
        engine.GetService<platform::StorageService>().SetStore(std::move(owned));
        Agrimo::GameScene::Build(engine, content);
        // Long enough for the first load and for saved pieces to register with the grid (0.1 s and two frames).
        engine.StepFrames(5, 0.1);
        if (!Agrimo::Farm::Current()) fuzz::Fail("no farm was loaded");
        engine.SendPause(true);

        const std::string saved = store.Get(Corvel::SaveManager::PlayerPrefKey).value_or("");
        Corvel::SaveContainer again;
        platform::ReadErrors issues;
        if (!Corvel::SaveContainer::FromText(saved, again, issues, Agrimo::GameScene::SaveLimitsOf(content))) {
            fuzz::Fail("the game wrote a save it cannot read: " + issues.Summary());
        }
        if (!issues.Empty()) fuzz::Fail("the game wrote a save that needs mending: " + issues.Summary());
        if (again.ToText() != saved) fuzz::Fail("the written save does not read back as written");
    }
    return 0;
}
