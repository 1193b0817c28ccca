// Keeps the HUD's widgets in step with the rules: the experience bar and the level-up popup follow the
// experience manager, the inventory bar and the upgrade panel follow their managers, the money counter
// follows the current farm's shown money, the survey opens when the game manager asks. It listens to their events and never changes a rule's state
// (the popup's claim calls back into the experience manager). Subscriptions are made at creation, so the
// managers exist before it; each ends with this component.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"

#include <cstdint>

namespace Agrimo {

class ExperienceManager;
class GameManager;
class Inventory;
class PlayEvents;
class UIInventory;
class UIItem;
class UILevelUpPopup;
class UIProgressBar;
class UISurveyPopup;
class UIUpgrade;
class UpgradeManager;

class HudPresenter : public platform::Component {
public:
    // Any of these may be empty: what is missing is not shown.
    struct Authored {
        platform::Handle<ExperienceManager> experience;
        platform::Handle<Inventory> inventory;
        platform::Handle<UpgradeManager> upgrades;
        platform::Handle<UIProgressBar> progressBar;
        platform::Handle<UILevelUpPopup> levelUpPopup;
        platform::Handle<UIInventory> inventoryBar;
        platform::Handle<UIUpgrade> upgradePanel;
        platform::Handle<UIItem> moneyCounter;
        platform::Handle<GameManager> game;
        platform::Handle<UISurveyPopup> surveyPopup;
    };

    explicit HudPresenter(Authored authored) : a_(std::move(authored)) {}

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowProgress();
    void ShowXP(std::int32_t shown);
    void ShowLevel(std::int32_t level);
    void ShowLastLevel(std::int32_t level);

    Authored a_;
    platform::Handle<PlayEvents> events_;
    platform::SubscriptionId resetSub_ = 0, xpSub_ = 0, levelSub_ = 0, lastLevelSub_ = 0;
    platform::SubscriptionId inventoryLoadedSub_ = 0, landsSub_ = 0, upgradesLoadedSub_ = 0, moneySub_ = 0;
    platform::SubscriptionId surveySub_ = 0;
};

}  // namespace Agrimo
