// Loads the save container from the key-value store when the game starts (or creates a new one) and writes
// it on request: at once when forced, and once more two seconds of real time after the first request.
// The container is static: managers keep references to their records inside it for the whole run.
#pragma once

#include "core/SaveContainer.h"

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"

#include <functional>
#include <string>
#include <string_view>

namespace Corvel {

class SaveManager : public platform::Component, public platform::GlobalInstance<SaveManager> {
public:
    static constexpr std::string_view PlayerPrefKey = "Studio.Save";
    // Where unreadable stored text is kept before a new container replaces it.
    static constexpr std::string_view DamagedKey = "Studio.Save.damaged";
    // Old games put aside by starting over: "Studio.Save.backup.1", ".2", ...; never deleted.
    static constexpr std::string_view BackupKeyPrefix = "Studio.Save.backup.";
    static constexpr std::string_view SupportedVersion = "0.4";
    static constexpr double DeferredDelay = 2.0;

    static inline SaveContainer saveContainer;

    // Forced: writes now. Then registers one deferred write unless one is pending (a pending one is not moved).
    // Every change of what the player owns or has reached asks for Save(false), so the store is never more
    // than the deferral (and the store's flush) behind the game.
    static void Save(bool forceSave);
    // Runs before every write (forced or deferred): copies what is not kept in the container as it changes
    // (the grid's placed pieces). Set by the game manager.
    static inline std::function<void()> beforeWrite;
    static void NewContainer();
    static bool SaveCallPending() { return _saveCallRegistered; }

    // Reads and parses the stored text; false (container left alone) when it is missing or unreadable.
    static bool LoadContainer(SaveContainer& out);
    // Writes the live container under PlayerPrefKey.
    static void WriteContainer();
    // Starting over: the stored text is copied under the first free backup key, and a new game's text takes
    // its place in the store. The live container is left alone (its records are still in use until the scene
    // that holds them is gone); the next SaveManager to be created loads the new game. Returns the backup key,
    // or empty when nothing was stored.
    static std::string PutStoredGameAside();
    // A pending deferred write is dropped, so the game being left cannot overwrite the new one.
    static void CancelDeferredWrite() { _saveCallRegistered = false; }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override { ClearInstance(this); }

private:
    static platform::Engine* Engine();

    static inline bool _saveCallRegistered = false;
    static inline double _timeCallRegistred = 0.0;
};

}  // namespace Corvel
