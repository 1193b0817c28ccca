// Loads the save container from the key-value store when the game starts (or creates a new one) and writes
// it on request: at once when forced, and once more two seconds of real time after the first request.
// The container is static: managers keep references to their records inside it for the whole run.
#pragma once

#include "core/SaveContainer.h"

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"

namespace platform {
class KeyValueStore;
}

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Corvel {

class SaveManager : public platform::Component, public platform::GlobalInstance<SaveManager> {
public:
    static constexpr std::string_view PlayerPrefKey = "Studio.Save";
    // Where the stored text is kept when it could not be read whole (records dropped, values held to their
    // range) or not at all, before the next save replaces it.
    static constexpr std::string_view DamagedKey = "Studio.Save.damaged";
    // Old games put aside by starting over: "Studio.Save.backup.1", ".2", ...; never deleted.
    static constexpr std::string_view BackupKeyPrefix = "Studio.Save.backup.";
    // The text of another version is kept under this prefix and its version ("Studio.Save.v0.3").
    static constexpr std::string_view OtherVersionKeyPrefix = "Studio.Save.v";
    // Salvage notes beyond this many are logged as one line.
    static constexpr std::size_t LoggedIssues = 20;
    static constexpr std::string_view SupportedVersion = "0.4";
    static constexpr double DeferredDelay = 2.0;

    static inline SaveContainer saveContainer;

    SaveManager() = default;
    // With what the authored data allows, so that the load also checks farm indices, grid tiles and levels.
    explicit SaveManager(SaveLimits limits) : limits_(std::move(limits)) {}

    // The key under which a text of `version` is kept: the version reduced to letters, digits, '.', '-' and
    // '_' (it is outside input), at most 32 characters.
    static std::string OtherVersionKey(std::string_view version);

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

    void LoadStoredText(platform::KeyValueStore& store, const std::string& text);

    SaveLimits limits_;
    static inline bool _saveCallRegistered = false;
    static inline double _timeCallRegistred = 0.0;
};

}  // namespace Corvel
