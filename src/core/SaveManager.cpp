/*
 * Moves one static save container between memory and the key-value store. On creation the stored
 * text is sorted into one of four outcomes: nothing stored, unreadable, another version, or
 * playable, and only the last fills the container from the text. After that, Save marks a write as
 * pending and the late update carries it out once the delay has passed. The pending flag and its
 * start time are static, so the static methods and the live component work on the same pair.
 */
#include "core/SaveManager.h"

#include "platform/app/AppInfo.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/StorageService.h"

#include <algorithm>
#include <cctype>

namespace Corvel {

namespace {
// An empty string counts as blank too, since all_of is true for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative char values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

// Falls back to the current engine, so the static methods don't depend on a live SaveManager. The
// result may be null, and callers check it.
platform::Engine* SaveManager::Engine() {
    if (auto* self = Instance()) return &self->GetEngine();
    return platform::Engine::Current();
}

void SaveManager::NewContainer() {
    saveContainer = SaveContainer{};
    saveContainer.appVersion = std::string(platform::AppInfo::Version());
}

bool SaveManager::LoadContainer(SaveContainer& out) {
    platform::Engine* engine = Engine();
    if (!engine) return false;
    auto text = engine->GetService<platform::StorageService>().Store().Get(PlayerPrefKey);
    if (!text || IsBlank(*text)) return false;
    platform::ReadErrors errors;
    SaveContainer parsed;
    // The notes in errors are discarded, so true can also mean that some records were salvaged.
    // Parsing into a local leaves out untouched on failure.
    if (!SaveContainer::FromText(*text, parsed, errors)) return false;
    out = std::move(parsed);
    return true;
}

void SaveManager::WriteContainer() {
    // Must run before ToText, or what the hook copies into the container would miss this write.
    if (beforeWrite) beforeWrite();
    if (platform::Engine* engine = Engine()) {
        engine->GetService<platform::StorageService>().Store().Set(PlayerPrefKey, saveContainer.ToText());
    }
}

std::string SaveManager::PutStoredGameAside() {
    platform::Engine* engine = Engine();
    if (!engine) return {};
    auto& store = engine->GetService<platform::StorageService>().Store();
    std::string backupKey;
    if (auto text = store.Get(PlayerPrefKey); text && !IsBlank(*text)) {
        // Probes upward for the first unused number: with backups 1 and 2 present, the text goes
        // under "Studio.Save.backup.3".
        for (int n = 1;; ++n) {
            backupKey = std::string(BackupKeyPrefix) + std::to_string(n);
            if (!store.Get(backupKey)) break;
        }
        store.Set(backupKey, *text);
    }
    SaveContainer fresh;
    fresh.appVersion = std::string(platform::AppInfo::Version());
    store.Set(PlayerPrefKey, fresh.ToText());
    CancelDeferredWrite();
    return backupKey;
}

void SaveManager::Save(bool forceSave) {
    if (forceSave) WriteContainer();
    if (_saveCallRegistered) return;
    platform::Engine* engine = Engine();
    _saveCallRegistered = true;
    // Without an engine the start time is 0.0, so the write falls due once real time passes 2.0.
    _timeCallRegistred = engine ? engine->GetTime().RealTimeSinceStartup() : 0.0;
}

std::string SaveManager::OtherVersionKey(std::string_view version) {
    std::string safe;
    for (char c : version) {
        if (safe.size() == 32) break;
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_';
        // Replacement works byte by byte: "1.0 beta/2" becomes "1.0_beta_2". The 0x80 test keeps
        // out letters that isalnum accepts only in some locales.
        safe.push_back(plain && static_cast<unsigned char>(c) < 0x80 ? c : '_');
    }
    if (safe.empty()) safe = "unknown";
    return std::string(OtherVersionKeyPrefix) + safe;
}

void SaveManager::OnCreate() {
    SetInstance(this);
    // These statics outlive a component, so a request left by an earlier one is cleared before
    // loading.
    _saveCallRegistered = false;
    _timeCallRegistred = 0.0;

    auto& store = GetEngine().GetService<platform::StorageService>().Store();
    auto text = store.Get(PlayerPrefKey);
    if (!text || IsBlank(*text)) {
        NewContainer();
        return;
    }
    LoadStoredText(store, *text);
}

void SaveManager::LoadStoredText(platform::KeyValueStore& store, const std::string& text) {
    platform::ReadErrors issues;
    SaveContainer parsed;
    if (!SaveContainer::FromText(text, parsed, issues, limits_)) {
        // Damaged storage: keep the text for inspection and start over rather than play on half a save.
        store.Set(DamagedKey, text);
        platform::Log::Warning("stored save is unreadable ({}); it was kept under {} and a new game starts",
                               issues.Summary(), DamagedKey);
        NewContainer();
        return;
    }
    if (parsed.appVersion != SupportedVersion) {
        // Another version starts a new game, but its text stays for a build that can read it.
        const std::string key = OtherVersionKey(parsed.appVersion);
        store.Set(key, text);
        platform::Log::Info("stored save is of another version; it was kept under {} and a new game starts", key);
        NewContainer();
        // Has to follow NewContainer, which resets the whole container.
        saveContainer.isFirstLaunch = false;  // a stored save was read, even if it cannot be played
        return;
    }
    if (!issues.Empty()) {
        store.Set(DamagedKey, text);
        const auto& all = issues.All();
        // With 25 issues, 20 are logged one by one and the remaining 5 as a count.
        for (std::size_t i = 0; i < all.size() && i < LoggedIssues; ++i) {
            platform::Log::Warning("stored save: {}: {}", all[i].path, all[i].message);
        }
        if (all.size() > LoggedIssues) {
            platform::Log::Warning("stored save: {} more records dropped or held to their range",
                                   all.size() - LoggedIssues);
        }
        platform::Log::Info("the stored save as it was is kept under {}", DamagedKey);
    }
    saveContainer = std::move(parsed);
    saveContainer.appVersion = std::string(platform::AppInfo::Version());
    saveContainer.isFirstLaunch = false;
}

void SaveManager::OnLateUpdate() {
    if (!_saveCallRegistered) return;
    if (GetEngine().GetTime().RealTimeSinceStartup() > _timeCallRegistred + DeferredDelay) {
        WriteContainer();
        // Cleared after the write, so a Save(false) made inside beforeWrite returns early and adds
        // no second write; its changes are already in the text.
        _saveCallRegistered = false;
    }
}

}  // namespace Corvel
