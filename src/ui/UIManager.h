// The one place through which logic reaches the HUD widgets: the money counter, the point items fly to, the
// inventory bar, the experience bar, the level-up and survey popups, the farm transition, the requests panel
// and the upgrade panel.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Canvas;
}  // namespace platform

namespace Agrimo {

class UIItem;
class UIInventory;
class UIProgressBar;
class UIRequests;
class UIUpgrade;
class UILevelUpPopup;
class UISurveyPopup;
class UITransition;

class UIManager : public platform::Component, public platform::GlobalInstance<UIManager> {
public:
    // Distance of the camera-bound canvas from the UI camera.
    static constexpr float WorldCanvasPlaneDistance = 35.f;

    struct Authored {
        platform::Handle<platform::Canvas> worldSpaceCanvas;
        platform::Handle<UIItem> moneyItem;
        platform::Handle<platform::SceneObject> itemTarget;
        platform::Handle<UIInventory> uiInventory;
        platform::Handle<UIProgressBar> progressBar;
        platform::Handle<UILevelUpPopup> levelUpPopup;
        platform::Handle<UISurveyPopup> uiSurveyPopup;
        platform::Handle<UITransition> uiTransition;
        platform::Handle<Agrimo::UIRequests> uiRequests;
        platform::Handle<Agrimo::UIUpgrade> uiUpgrade;
    };

    UIManager() = default;
    explicit UIManager(Authored authored) : a_(std::move(authored)) {}

    UIItem* MoneyItem() const { return a_.moneyItem.Get(); }
    platform::SceneObject* ItemsTarget() const { return a_.itemTarget.Get(); }
    Agrimo::UIInventory* UIInventory() const { return a_.uiInventory.Get(); }
    Agrimo::UIProgressBar* UIProgressBar() const { return a_.progressBar.Get(); }
    UILevelUpPopup* LevelUpPopup() const { return a_.levelUpPopup.Get(); }
    UISurveyPopup* SurveyPopup() const { return a_.uiSurveyPopup.Get(); }
    UITransition* Transition() const { return a_.uiTransition.Get(); }
    Agrimo::UIRequests* UIRequests() const { return a_.uiRequests.Get(); }
    Agrimo::UIUpgrade* UIUpgrade() const { return a_.uiUpgrade.Get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override { ClearInstance(this); }

private:
    Authored a_;
};

}  // namespace Agrimo
