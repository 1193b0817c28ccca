// Builds the HUD's panels on the canvas: the requests row with its card layout, the upgrade panel and the
// level-up popup, laid out for a 1080 x 1920 portrait reference. Each builder returns the panel's component;
// Build does all three and enters them in the HUD's references.
#pragma once

#include "onboarding/OnboardingStep.h"
#include "ui/UIManager.h"

#include "platform/core/SceneObject.h"

namespace Agrimo {

class UILevelUpPopup;
class UIRequests;
class UIUpgrade;

class HudPanels {
public:
    // The popups draw (and take touches) in canvases of their own above the tutorial: above its veil, the
    // target a step lifts over the veil and the step's hand. A popup that opens during a step, such as the
    // level-up that comes with the harvest filling the tutorial's first request, is then what the player
    // sees and touches first.
    static constexpr int PopupOrder = OnboardingStep::SortingOrder + 2;

    // The popup covers the canvas with its backdrop (a tap on it closes the popup) and opens hidden.
    // The row of request cards near the top, under a panel covering the canvas; cards are laid side by side
    // in the order they were added.
    static UIRequests& BuildRequestsRow(platform::SceneObject& canvas);
    static UILevelUpPopup& BuildLevelUpPopup(platform::SceneObject& canvas);
    // The panel has a line per upgradable value, a buy button and a close button; it hides itself when the
    // upgrade manager initialises it.
    static UIUpgrade& BuildUpgradePanel(platform::SceneObject& canvas);
    static void Build(platform::SceneObject& canvas, UIManager::Authored& hud);
};

}  // namespace Agrimo
