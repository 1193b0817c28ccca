// The one place through which logic reaches the HUD widgets: the money counter, the point items fly to, the
// inventory bar, the experience bar, the level-up and survey popups and the farm transition.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace Agrimo {

class UIItem;
class UIInventory;
class UIProgressBar;
class UILevelUpPopup;
class UISurveyPopup;
class UITransition;

class UIManager : public platform::Component, public platform::GlobalInstance<UIManager> {
public:
    struct Authored {
        platform::Handle<UIItem> moneyItem;
        platform::Handle<platform::SceneObject> itemTarget;
        platform::Handle<UIInventory> uiInventory;
        platform::Handle<UIProgressBar> progressBar;
        platform::Handle<UILevelUpPopup> levelUpPopup;
        platform::Handle<UISurveyPopup> uiSurveyPopup;
        platform::Handle<UITransition> uiTransition;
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

protected:
    void OnCreate() override;
    void OnDestroy() override { ClearInstance(this); }

private:
    Authored a_;
};

}  // namespace Agrimo
