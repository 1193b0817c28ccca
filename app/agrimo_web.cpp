// The game in a browser page: the real game scene on the browser's clock, drawn with WebGL 2 into the page's
// canvas, saving to localStorage and writing analytics events to the console. The authored data and the
// baked glyph atlas come packed with the build (/data, /assets/ui.font).
//
// For the page's end-to-end tests and budget script it exports a read-only look at the game,
// agrimo_state_json(): the tutorial step, the game state, the camera zoom, the placed pieces and where on the
// page (CSS pixels) the inventory bar's first button, a free tile, the first placed piece and the settings'
// buttons are, so a test knows where to touch; the settings as saved and the language; and the audio output's
// state (suspended until the first touch).
// A page opened with ?bench=N additionally spawns N land pieces around the farm once it has loaded, to
// measure frame times with a crowded scene; ?governor=0 draws every device pixel with full shadows whatever
// the frame rate (the budget script measures both ways).
#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/Localization.h"
#include "core/SaveManager.h"
#include "economy/Inventory.h"
#include "grid/GridManager.h"
#include "grid/SpawnManager.h"
#include "input/CameraController.h"
#include "onboarding/Onboarding.h"
#include "ui/InventoryButton.h"
#include "ui/UIInventory.h"
#include "ui/UIManager.h"
#include "ui/UISettings.h"

#include "platform/analytics/AnalyticsHub.h"
#include "platform/analytics/ConsoleAnalyticsSink.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/backend/WebBackend.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/haptics/BrowserVibrationDevice.h"
#include "platform/haptics/HapticsService.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/storage/BrowserStorageArea.h"
#include "platform/storage/LocalStorageKeyValueStore.h"
#include "platform/storage/StorageService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

EM_JS(void, agrimo_page_first_frame, (), {
    if (typeof Module.onFirstFrame === "function") Module.onFirstFrame();
});

// Marks a step of the start on the page's clock (window.agrimo.marks), for the budget script's split.
EM_JS(void, agrimo_page_mark, (const char* step), {
    if (typeof Module.markStart === "function") Module.markStart(UTF8ToString(step));
});

EM_JS(void, agrimo_page_failed, (const char* reason), {
    if (typeof Module.onStartFailed === "function") Module.onStartFailed(UTF8ToString(reason));
});

// One analytics line to the page's standard output at once, not a character at a time as through stdio.
EM_JS(void, agrimo_page_print_line, (const char* text, int length), {
    out(UTF8ToString(text, length));
});

EM_JS(int, agrimo_page_bench_pieces, (), {
    const n = parseInt(new URLSearchParams(window.location.search).get("bench") || "0", 10);
    return isFinite(n) && n > 0 ? Math.min(n, 5000) : 0;
});

EM_JS(int, agrimo_page_governor_off, (), {
    return new URLSearchParams(window.location.search).get("governor") === "0" ? 1 : 0;
});

// Everything the page keeps alive between the browser's frames.
struct App {
    platform::Engine engine;
    platform::WebBackend backend{engine};
    platform::ConsoleAnalyticsSink* analytics = nullptr;
    int frames = 0;
    bool worldShown = false;
    int benchPieces = 0;
    bool benchSpawned = false;
};

std::unique_ptr<App> g_app;

platform::Json PagePoint(const glm::vec2& screen) {
    const glm::vec2 p = g_app->backend.ToPage(screen);
    return {{"x", p.x}, {"y", p.y}};
}

std::optional<glm::vec2> FirstBarButton() {
    auto* ui = Agrimo::UIManager::Instance();
    auto* bar = ui ? ui->UIInventory() : nullptr;
    if (!bar) return std::nullopt;
    for (const auto& button : bar->buttons) {
        auto* b = button.Get();
        if (!b || !b->GetSceneObject().ActiveInHierarchy()) continue;
        if (auto* rect = b->GetSceneObject().GetComponent<platform::RectTransform>()) return rect->ScreenRect().Center();
    }
    return std::nullopt;
}

// The free tile nearest the middle of the grid, as (column, row).
std::optional<glm::ivec2> FreeTileNearMiddle(Agrimo::GridManager& grid) {
    std::optional<glm::ivec2> best;
    float bestDistance = 0.f;
    const glm::vec2 middle(static_cast<float>(grid.Columns() - 1) / 2.f, static_cast<float>(grid.Rows() - 1) / 2.f);
    for (int x = 0; x < grid.Columns(); ++x) {
        for (int y = 0; y < grid.Rows(); ++y) {
            auto* tile = grid.TileAt(x, y);
            if (!tile || !tile->IsAvailable(nullptr)) continue;
            const float d = glm::length(glm::vec2(x, y) - middle);
            if (!best || d < bestDistance) {
                best = glm::ivec2(x, y);
                bestDistance = d;
            }
        }
    }
    return best;
}

void AddGridState(platform::Json& out) {
    auto* farm = Agrimo::Farm::Current();
    auto* grid = farm ? farm->GetGridManager() : nullptr;
    auto* camera = platform::Camera::Main(g_app->engine);
    if (!grid) return;
    int placed = 0;
    for (int x = 0; x < grid->Columns(); ++x) {
        for (int y = 0; y < grid->Rows(); ++y) {
            auto* tile = grid->TileAt(x, y);
            if (!tile || !tile->GridObject()) continue;
            if (++placed == 1 && camera) {
                const glm::vec3 s = camera->WorldToScreenPoint(tile->GetTransform().Position() + tile->GetTileCenter());
                out["placedTile"] = PagePoint({s.x, s.y});
            }
        }
    }
    out["placedTiles"] = placed;
    if (!camera) return;
    if (auto free = FreeTileNearMiddle(*grid)) {
        auto* tile = grid->TileAt(free->x, free->y);
        const glm::vec3 s = camera->WorldToScreenPoint(tile->GetTransform().Position() + tile->GetTileCenter());
        out["freeTile"] = PagePoint({s.x, s.y});
        out["freeTile"]["column"] = free->x;
        out["freeTile"]["row"] = free->y;
    }
}

// The settings panel: whether it is open, the two toggles as saved, the language, and where its gear, sound
// toggle and close buttons are while they show.
void AddSettingsState(platform::Json& out) {
    auto* settings = g_app->engine.FindComponent<Agrimo::UISettings>(true);
    if (!settings) return;
    const auto& saved = Corvel::SaveManager::saveContainer.settings;
    platform::Json s = {{"open", settings->IsShown()}, {"soundsOn", saved.isSoundsOn}, {"vibrationsOn", saved.isVibrationsOn}};
    auto place = [&s](const char* name, const platform::Handle<platform::Button>& button) {
        const auto* b = button.Get();
        if (!b || !b->GetSceneObject().ActiveInHierarchy()) return;
        s[name] = PagePoint(platform::RectTransform::Of(b->GetSceneObject()).ScreenRect().Center());
    };
    place("gear", settings->gearButton);
    place("sound", settings->soundButton);
    place("close", settings->closeButton);
    out["settings"] = s;
    if (auto* texts = Agrimo::Localization::Instance()) out["language"] = texts->Current();
}

std::string StateJson() {
    platform::Json out = platform::Json::object();
    out["frames"] = g_app->frames;
    out["pixelRatio"] = g_app->backend.PixelRatio();
    out["renderScale"] = g_app->backend.Governor().Current().renderScale;
    out["shadowMapSize"] = g_app->backend.Renderer().shadowMapSize;
    out["glyphs"] = g_app->backend.Renderer().Font().GlyphCount();
    if (auto* onboarding = Agrimo::Onboarding::Instance()) out["tutorialStep"] = onboarding->GetCurrentStep();
    if (auto* game = Agrimo::GameManager::Instance()) {
        out["gameState"] = static_cast<int>(game->CurrentState());
        int stock = 0;
        if (auto* inventory = game->GetInventory(); inventory && inventory->GetData()) {
            for (const auto& r : inventory->GetData()->resources) stock += r.count;
        }
        out["resourceStock"] = stock;
    }
    if (auto* controller = Agrimo::CameraController::Instance()) {
        if (auto* rig = controller->inGameCamera.Get()) out["zoom"] = rig->fieldOfView;
    }
    if (auto button = FirstBarButton()) out["barButton"] = PagePoint(*button);
    auto& audio = g_app->engine.GetService<platform::AudioService>();
    out["audio"] = {
        {"state", audio.DeviceState()}, {"muted", audio.IsMuted()}, {"music", audio.IsMusicPlaying()}};
    AddGridState(out);
    AddSettingsState(out);
    out["analytics"] = platform::ParseJson(g_app->analytics->RecentJson()).value.value_or(platform::Json());
    return platform::DumpJson(out);
}

// The bench scene: pieces of every kind in a square around the farm, standing where they were spawned.
void SpawnBenchPieces(int count) {
    auto* game = Agrimo::GameManager::Instance();
    auto* resources = Agrimo::GameResources::Instance();
    auto* spawner = game ? game->GetSpawnManager() : nullptr;
    if (!spawner || !resources || resources->FarmObjects().empty()) return;
    const auto& kinds = resources->FarmObjects();
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    constexpr float spacing = 1.3f;
    for (int i = 0; i < count; ++i) {
        const auto& kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        if (!kind.landData) continue;
        const glm::vec3 at((static_cast<float>(i % side) - static_cast<float>(side) / 2.f) * spacing + 4.5f, 0.f,
                           (static_cast<float>(i / side) - static_cast<float>(side) / 2.f) * spacing + 4.5f);
        spawner->SpawnObject(kind.landData->PoolPrefab(), at);
    }
    platform::Log::Info("bench: {} land pieces spawned", count);
}

void AfterFrame() {
    App& app = *g_app;
    if (++app.frames == 1) {
        agrimo_page_mark("firstDraw");
        agrimo_page_first_frame();
    }
    // The first frames show the loading cover alone; this is the first one with the farm drawn under it.
    if (!app.worldShown && app.backend.Renderer().LastFrame().cameras > 0) {
        app.worldShown = true;
        agrimo_page_mark("farmShown");
    }
    if (app.benchPieces > 0 && !app.benchSpawned && app.engine.GetTime().RealTimeSinceStartup() > 3.0) {
        app.benchSpawned = true;
        SpawnBenchPieces(app.benchPieces);
    }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* agrimo_state_json() {
    static std::string text;
    text = g_app ? StateJson() : "{}";
    return text.c_str();
}

int main() {
    agrimo_page_mark("mainEntered");
    // The GL context and programs first: the browser's GPU process builds the programs while the content is
    // parsed and the scene built here, so the first frame waits less for them.
    g_app = std::make_unique<App>();
    App& app = *g_app;
    std::string error;
    platform::WebBackend::Options options;
    options.font = "/assets/ui.font";
    options.fontFallbackUrl = "ui-fallback.font";
    options.adaptQuality = !agrimo_page_governor_off();
    if (!app.backend.Open(options, error)) {
        platform::Log::Error("agrimo: {}", error);
        agrimo_page_failed(error.c_str());
        return 1;
    }
    agrimo_page_mark("shadersCompiled");
    auto content = Agrimo::ContentLoader::Load("/data");
    if (!content) {
        platform::Log::Error("agrimo: {}", content.error);
        agrimo_page_failed(content.error.c_str());
        g_app.reset();
        return 1;
    }
    agrimo_page_mark("contentParsed");
    app.engine.GetService<platform::StorageService>().SetStore(
        std::make_unique<platform::LocalStorageKeyValueStore>(std::make_unique<platform::BrowserStorageArea>()));
    auto analytics = std::make_unique<platform::ConsoleAnalyticsSink>(
        platform::ConsoleAnalyticsSink::kDefaultKept, [](std::string_view line) {
            agrimo_page_print_line(line.data(), static_cast<int>(line.size()));
        });
    app.analytics = analytics.get();
    app.engine.GetService<platform::AnalyticsHub>().SetService(std::move(analytics));
    app.benchPieces = agrimo_page_bench_pieces();
    // Web Audio may only start after a user gesture: the output opens at the first touch.
    app.engine.GetService<platform::AudioService>().SetDeviceOnFirstTouch(
        &platform::OpenAlAudioDevice::OpenOrSilent);
    app.engine.GetService<platform::HapticsService>().SetDevice(
        std::make_unique<platform::BrowserVibrationDevice>());
    Agrimo::GameScene::Build(app.engine, *content.content);
    // The first frame is the loading cover alone; the farm loads in the next one, unseen under the cover.
    if (auto* game = Agrimo::GameManager::Instance()) game->LoadFarmAfterFirstFrame(true);
    agrimo_page_mark("sceneBuilt");
    // The sprite pictures are all registered now: packed here, so the split shows it; each is rasterised
    // when a frame first shows it.
    app.engine.GetService<platform::SpriteAtlas>().BakeIfChanged();
    agrimo_page_mark("atlasPacked");
    // The first frame's own split: the wait for the browser's first animation frame, then the game's starts
    // and updates, then the rest up to firstDraw (layout and drawing).
    app.engine.AddFrameHook(platform::FramePhase::Input, [] {
        if (g_app->frames == 0) agrimo_page_mark("frameBegun");
    });
    app.engine.AddFrameHook(platform::FramePhase::Tweens, [] {
        if (g_app->frames == 0) agrimo_page_mark("gameStarted");
    });
    app.backend.Run(AfterFrame);
    return 0;
}
