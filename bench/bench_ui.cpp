// Per-frame cost of the UI layout pass against the number of rect transforms, on a HUD-like tree: a scaled
// screen canvas holding panels of eight elements each (a stretched frame, an icon, a label, ...) and one
// row of eight items under a horizontal layout group. Measured: frames where nothing changes, frames where
// one panel is resized (its subtree is laid out again), and frames where the screen size changes (the
// whole tree is).
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

constexpr int kPerPanel = 8;

struct Hud {
    Engine engine{std::make_unique<ManualClock>()};
    UiSystem& ui = engine.GetService<UiSystem>();
    std::vector<RectTransform*> panels;

    explicit Hud(int rects) {
        SceneObject& root = engine.CreateObject("hud");
        root.AddComponent<Canvas>();
        root.AddComponent<CanvasScaler>();
        SceneObject& row = Rect(root, {0.f, 0.f}, {1.f, 0.f}, {0.f, 120.f}).GetSceneObject();
        row.AddComponent<HorizontalLayoutGroup>().spacing = 10.f;
        for (int i = 0; i < kPerPanel; ++i) Rect(row, {0.f, 0.f}, {0.f, 0.f}, {100.f, 100.f});
        for (int made = kPerPanel + 2; made < rects; made += kPerPanel) AddPanel(root);
        ui.RefreshLayout();
    }

    RectTransform& Rect(SceneObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 sizeDelta) {
        RectTransform& rt = engine.CreateObject("rect", &parent).AddComponent<RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetSizeDelta(sizeDelta);
        return rt;
    }

    void AddPanel(SceneObject& root) {
        RectTransform& panel = Rect(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {300.f, 120.f});
        panel.SetAnchoredPosition({static_cast<float>(panels.size() % 7) * 10.f, 0.f});
        SceneObject& p = panel.GetSceneObject();
        SceneObject& frame = Rect(p, {0.f, 0.f}, {1.f, 1.f}, {-8.f, -8.f}).GetSceneObject();
        Rect(frame, {0.f, 0.5f}, {0.f, 0.5f}, {80.f, 80.f});       // icon
        Rect(frame, {0.3f, 0.f}, {1.f, 1.f}, {-10.f, -10.f});      // label
        Rect(frame, {1.f, 1.f}, {1.f, 1.f}, {30.f, 30.f});         // badge
        SceneObject& bar = Rect(p, {0.f, 0.f}, {1.f, 0.f}, {0.f, 12.f}).GetSceneObject();
        Rect(bar, {0.f, 0.f}, {0.6f, 1.f}, {0.f, 0.f});            // fill
        Rect(bar, {0.6f, 0.5f}, {0.6f, 0.5f}, {4.f, 16.f});        // marker
        panels.push_back(&panel);
    }
};

void BM_LayoutNothingChanges(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    for (auto _ : state) hud.ui.RefreshLayout();
    state.SetComplexityN(state.range(0));
}

void BM_LayoutOnePanelResized(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    RectTransform& panel = *hud.panels[hud.panels.size() / 2];
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        panel.SetSizeDelta({wide ? 340.f : 300.f, 120.f});
        hud.ui.RefreshLayout();
    }
    state.SetComplexityN(state.range(0));
}

void BM_LayoutScreenResized(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    Screen& screen = hud.engine.GetService<Screen>();
    bool tall = false;
    for (auto _ : state) {
        tall = !tall;
        screen.SetSize(1080, tall ? 2400 : 1920);
        hud.ui.RefreshLayout();
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_LayoutNothingChanges)->RangeMultiplier(4)->Range(64, 8192)->Complexity();
BENCHMARK(BM_LayoutOnePanelResized)->RangeMultiplier(4)->Range(64, 8192)->Complexity();
BENCHMARK(BM_LayoutScreenResized)->RangeMultiplier(4)->Range(64, 8192)->Complexity();
