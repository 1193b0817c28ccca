/*
 * Connects manager events to widget calls. Handlers fetch their widgets from the handles at each
 * event, so an absent widget just skips its update. A progress reset redraws the whole experience
 * bar from the manager's state, whereas the XP and level events pass on the value they carry.
 * Destruction removes the subscriptions using the ids stored at creation.
 */
#include "hud/HudPresenter.h"

#include "core/GameManager.h"
#include "core/PlayEvents.h"
#include "core/SaturatingMath.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"
#include "economy/UpgradeManager.h"
#include "ui/UIInventory.h"
#include "ui/UIItem.h"
#include "ui/UILevelUpPopup.h"
#include "ui/UIProgressBar.h"
#include "ui/UISurveyPopup.h"
#include "ui/UIUpgrade.h"

#include <algorithm>

namespace Agrimo {

void HudPresenter::OnCreate() {
    if (auto* xp = a_.experience.Get()) {
        resetSub_ = xp->ProgressReset.Subscribe(*this, [this] { ShowProgress(); });
        xpSub_ = xp->XPShown.Subscribe(*this, [this](std::int32_t shown) { ShowXP(shown); });
        levelSub_ = xp->LevelReached.Subscribe(*this, [this](std::int32_t level) { ShowLevel(level); });
        lastLevelSub_ = xp->LastLevelReached.Subscribe(*this, [this](std::int32_t level) { ShowLastLevel(level); });
    }
    if (auto* inventory = a_.inventory.Get()) {
        inventoryLoadedSub_ = inventory->Loaded.Subscribe(*this, [this] {
            // Both handles are checked again here, since this runs when the inventory reports its
            // load, not at subscription time.
            if (auto* bar = a_.inventoryBar.Get(); bar && a_.inventory) bar->Initialize(*a_.inventory.Get());
        });
        landsSub_ = inventory->LandCountChanged.Subscribe(*this, [this] {
            if (auto* bar = a_.inventoryBar.Get()) bar->Refresh();
        });
    }
    if (auto* upgrades = a_.upgrades.Get()) {
        upgradesLoadedSub_ = upgrades->Loaded.Subscribe(*this, [this] {
            if (auto* panel = a_.upgradePanel.Get(); panel && a_.upgrades) panel->Initialize(*a_.upgrades.Get());
        });
    }
    if (auto* game = a_.game.Get()) {
        surveySub_ = game->SurveyDue.Subscribe(*this, [this] {
            if (auto* survey = a_.surveyPopup.Get()) survey->Show();
        });
    }
    if (auto* events = PlayEvents::Instance()) {
        // Remembers the exact instance subscribed to, so that OnDestroy unsubscribes from that one
        // rather than from whatever Instance() returns by then.
        events_ = platform::Handle<PlayEvents>(events);
        moneySub_ = events->MoneyShown.Subscribe(*this, [this](std::int64_t shown) {
            if (auto* counter = a_.moneyCounter.Get()) counter->SetCount(shown);
        });
    }
}

void HudPresenter::OnDestroy() {
    if (auto* xp = a_.experience.Get()) {
        xp->ProgressReset.Unsubscribe(resetSub_);
        xp->XPShown.Unsubscribe(xpSub_);
        xp->LevelReached.Unsubscribe(levelSub_);
        xp->LastLevelReached.Unsubscribe(lastLevelSub_);
    }
    if (auto* inventory = a_.inventory.Get()) {
        inventory->Loaded.Unsubscribe(inventoryLoadedSub_);
        inventory->LandCountChanged.Unsubscribe(landsSub_);
    }
    if (auto* upgrades = a_.upgrades.Get()) upgrades->Loaded.Unsubscribe(upgradesLoadedSub_);
    if (auto* game = a_.game.Get()) game->SurveyDue.Unsubscribe(surveySub_);
    if (auto* events = events_.Get()) events->MoneyShown.Unsubscribe(moneySub_);
}

void HudPresenter::ShowProgress() {
    const ExperienceManager* xp = a_.experience.Get();
    UIProgressBar* bar = a_.progressBar.Get();
    if (!xp || !bar) return;
    // Levels count from zero, so the last one is the maximum minus 1. With a maximum of 10, levels
    // 0 to 8 show XP against their target and level 9 shows the full state.
    if (xp->CurrentLevel() < xp->CurrentMaxLevel() - 1) {
        bar->SetMaxCount(xp->LevelAt(xp->CurrentLevel()).xpTarget);
        bar->SetCurrentCount(xp->CurrentXP());
    } else {
        bar->SetMaxLevel();
    }
    // Players see levels counted from one; the saturating add keeps the largest integer from
    // overflowing.
    bar->SetLevel(SaturatingAdd(xp->CurrentLevel(), 1));
}

void HudPresenter::ShowXP(std::int32_t shown) {
    if (auto* bar = a_.progressBar.Get()) bar->SetCurrentCount(shown);
}

void HudPresenter::ShowLevel(std::int32_t level) {
    ExperienceManager* xp = a_.experience.Get();
    if (!xp) return;
    const ExperienceLevel& next = xp->LevelAt(level);
    if (auto* popup = a_.levelUpPopup.Get()) {
        // The claim callback captures a copy of the manager's handle and the level instead of this
        // presenter. A claim made after the manager is gone therefore gives nothing.
        popup->Show(level, next, [manager = a_.experience, level] {
            if (ExperienceManager* m = manager.Get()) m->GiveReward(level);
        });
    }
    if (auto* bar = a_.progressBar.Get()) {
        bar->SetMaxCount(next.xpTarget);
        // Shown XP is capped at the new level's target: 120 shown against a target of 100 fills
        // the bar at 100.
        bar->SetCurrentCount(std::min(xp->ShownXP(), next.xpTarget));
        bar->SetLevel(level + 1);
    }
}

// No popup and no XP target here: the bar gets the one-based level number and switches to its
// maximum state, as ShowProgress does for the last level.
void HudPresenter::ShowLastLevel(std::int32_t level) {
    if (auto* bar = a_.progressBar.Get()) {
        bar->SetLevel(level + 1);
        bar->SetMaxLevel();
    }
}

}  // namespace Agrimo
