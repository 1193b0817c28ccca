/*
 * Runs the upgrade panel around one remembered land kind: Show stores it, and Refresh and the buy
 * button read it back, so a purchase goes to the kind on display. Initialize has to come first,
 * because Refresh and OnButtonUpgrade return at once while the manager handle is empty. Opening
 * and closing both scale the panel's own object, and each kills the tweens on it before starting
 * its own.
 */
#include "ui/UIUpgrade.h"

#include "core/GameCues.h"
#include "core/Localization.h"

#include "core/UnitPrefix.h"
#include "economy/UpgradeManager.h"
#include "ui/UIInventory.h"
#include "ui/UIManager.h"
#include "ui/UIUpgradeItem.h"

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

#include <fmt/format.h>

namespace Agrimo {

void UIUpgrade::OnCreate() {
    for (const auto& close : a_.closeButtons) {
        if (auto* b = close.Get()) b->Clicked.Subscribe(*this, [this] { Hide(); });
    }
}

void UIUpgrade::Initialize(UpgradeManager& manager) {
    _upgradeManager = platform::Handle<UpgradeManager>(&manager);
    for (const auto& item : a_.upgradeItems) {
        if (auto* line = item.Get()) line->Initialize(manager);
    }
    if (auto* button = a_.button.Get()) {
        // Initialised again at a restart of the managers: one purchase per click all the same.
        if (buttonSub_) button->Clicked.Unsubscribe(buttonSub_);
        buttonSub_ = button->Clicked.Subscribe(*this, [this] { OnButtonUpgrade(); });
    }
    // Switched off directly rather than through Hide, so setup raises no close cue and starts no
    // tween.
    GetSceneObject().SetActive(false);
}

void UIUpgrade::Show(Type type) {
    GameCues::Raise(Cue::PopupOpen);
    _currentType = type;
    auto& self = GetSceneObject();
    auto& tweens = GetEngine().GetService<platform::Tweens>();
    // A closing still under way would turn the re-opened panel off when it ends.
    tweens.Kill(self);
    self.SetActive(true);
    Refresh();
    // Set to zero after the kill, so re-targeting a panel that is already open replays the
    // scale-in from nothing.
    self.GetTransform().SetLocalScale(glm::vec3(0.f));
    tweens.Scale(self, glm::vec3(1.f), ScaleDuration).SetEase(platform::Ease::OutBack);
}

void UIUpgrade::Refresh() {
    const UpgradeManager* manager = _upgradeManager.Get();
    if (!manager) return;
    if (auto* button = a_.button.Get()) button->interactable = manager->CanUpgrade(_currentType);
    if (auto* label = a_.buttonText.Get()) {
        label->SetText("<sprite name=\"Money\"> " +
                       UnitPrefix::SetMetricPrefix(manager->GetNextUpgradeCostByType(_currentType)));
    }
    if (auto* label = a_.title.Get()) {
        // The argument {0} is used twice, which puts the kind's sprite on both sides of its
        // localized name.
        label->SetText(fmt::format("<sprite name=\"{0}\"> {1} <sprite name=\"{0}\">", TypeName(_currentType),
                                   Localization::LandName(_currentType)));
    }
    for (const auto& item : a_.upgradeItems) {
        if (auto* line = item.Get()) line->Refresh(_currentType);
    }
    if (auto* ui = UIManager::Instance()) {
        if (auto* bar = ui->UIInventory()) bar->Refresh();
    }
}

void UIUpgrade::OnButtonUpgrade() {
    UpgradeManager* manager = _upgradeManager.Get();
    if (!manager) return;
    manager->UpgradeByType(_currentType);
    // Must follow the purchase: the price, the button state and the lines then describe the level
    // after the one just bought.
    Refresh();
    // Off and on again restarts an effect that is still playing.
    for (const auto& fx : a_.confettiFX) {
        if (auto* o = fx.Get()) {
            o->SetActive(false);
            o->SetActive(true);
        }
    }
}

void UIUpgrade::Hide() {
    GameCues::Raise(Cue::PopupClose);
    auto& self = GetSceneObject();
    auto& tweens = GetEngine().GetService<platform::Tweens>();
    tweens.Kill(self);
    tweens.Scale(self, glm::vec3(0.f), ScaleDuration)
        .SetEase(platform::Ease::InBack)
        .OnComplete([h = platform::Handle<UIUpgrade>(this)] {
            // The callback runs ScaleDuration after Hide, when the panel may already be destroyed;
            // hence a handle that is checked here instead of a captured this.
            UIUpgrade* panel = h.Get();
            if (!panel) return;
            for (const auto& fx : panel->a_.confettiFX) {
                if (auto* o = fx.Get()) o->SetActive(false);
            }
            panel->GetSceneObject().SetActive(false);
        });
}

}  // namespace Agrimo
