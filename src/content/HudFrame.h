// Builds the HUD frame for a 1080 x 1920 portrait reference: the screen canvas with its scaler, the
// experience bar with the money counter and level star at the top, the inventory bar at the bottom, the
// survey popup, the settings panel and the covering transition; and the camera-bound canvas the UI camera draws.
#pragma once

#include "ui/UIManager.h"

#include "platform/core/SceneObject.h"

#include <cstddef>

namespace platform {
class Camera;
}  // namespace platform

namespace Agrimo {

class UIInventory;
class UIProgressBar;
class UISettings;
class UISurveyPopup;
class UITransition;

class HudFrame {
public:
    // The screen canvas (scaled to the reference) under `parent`; the panels are built on it. It is drawn
    // in front of `camera`, so its icons have world positions where they show and flying items can aim at
    // them; without a camera it is an overlay.
    static platform::SceneObject& BuildCanvas(platform::SceneObject& parent, platform::Camera* camera);
    // The bar with the money counter; the counter is entered in `hud`.
    static UIProgressBar& BuildTopBar(platform::SceneObject& canvas, UIManager::Authored& hud);
    // One button per farm object of the bar, left to right.
    static UIInventory& BuildInventoryBar(platform::SceneObject& canvas, std::size_t buttonCount);
    // Opens hidden; its accept control shows only with a survey address.
    static UISurveyPopup& BuildSurveyPopup(platform::SceneObject& canvas);
    // Opens hidden, from the gear button at the right end of the top bar (built before it).
    static UISettings& BuildSettings(platform::SceneObject& canvas);
    // Starts active, covering the screen, in front of everything else.
    static UITransition& BuildTransition(platform::SceneObject& canvas);
    // Everything above on `canvas` plus the camera-bound canvas under `parent`, entered in `hud`.
    static void Build(platform::SceneObject& parent, platform::SceneObject& canvas, std::size_t buttonCount,
                      UIManager::Authored& hud);
};

}  // namespace Agrimo
