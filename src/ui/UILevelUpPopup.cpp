#include "ui/UILevelUpPopup.h"

#include "core/GameCues.h"
#include "core/GameResources.h"
#include "core/Localization.h"
#include "core/Types.h"
#include "core/UnitPrefix.h"
#include "ui/UILevelUpItem.h"

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

#include <fmt/format.h>

#include <string>

namespace Agrimo {

namespace {

void SetActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

}  // namespace

void UILevelUpPopup::OnCreate() {
    for (const auto& button : a_.closeButtons) {
        if (auto* b = button.Get()) b->Clicked.Subscribe(*this, [this] { Hide(); });
    }
    SetActive(a_.confettiFx, false);
    // A popup without a body is a bare logic holder that may share its object with other HUD parts; only a
    // built popup owns its object's visibility.
    if (a_.layout) GetSceneObject().SetActive(false);
}

void UILevelUpPopup::Show(std::int32_t level, const ExperienceLevel& info, std::function<void()> onClaim) {
    // A closing that is still scaling away finishes first, so its reward is paid and it cannot deactivate
    // the popup that is opening now.
    if (closing_) {
        if (auto* body = a_.layout.Get()) GetEngine().GetService<platform::Tweens>().Kill(*body, true);
        if (closing_) Closed();
    }
    // A further level-up while the popup is open: the level it showed is paid now, as if it had been closed,
    // so that showing the new level does not drop the earlier reward.
    if (shown_ && _claimAction) {
        auto earlier = std::move(_claimAction);
        _claimAction = nullptr;
        earlier();
    }
    shown_ = true;
    level_ = level;
    reward_ = info.moneyReward;
    if (a_.layout) GetSceneObject().SetActive(true);
    if (auto* label = a_.levelText.Get()) label->SetText(fmt::format("{}", level + 1));

    if (!a_.items.empty()) {
        if (auto* money = a_.items[0].Get()) {
            auto* resources = GameResources::Instance();
            const ResourceData* moneyData = resources ? resources->Money().get() : nullptr;
            money->Refresh(moneyData ? moneyData->Icon() : std::string{}, UnitPrefix::SetMetricPrefix(info.moneyReward));
        }
    }
    if (a_.items.size() > 1) {
        if (auto* land = a_.items[1].Get()) {
            land->GetSceneObject().SetActive(info.dioramaUnlocked != nullptr);
            if (info.dioramaUnlocked) {
                land->Refresh(info.dioramaUnlocked->Icon(), Localization::LandName(info.dioramaUnlocked->Type()));
            }
        }
    }

    _claimAction = std::move(onClaim);
    SetActive(a_.confettiFx, true);
    SetActive(a_.closeBackground, true);
    if (auto* body = a_.layout.Get()) {
        auto& tweens = GetEngine().GetService<platform::Tweens>();
        tweens.Kill(*body);
        body->GetTransform().SetLocalScale(glm::vec3(0.f));
        tweens.Scale(*body, glm::vec3(1.f), ScaleDuration).SetEase(platform::Ease::OutBack);
    }
}

void UILevelUpPopup::Hide() {
    GameCues::Raise(Cue::PopupClose);
    shown_ = false;
    closing_ = true;
    SetActive(a_.closeBackground, false);
    SetActive(a_.confettiFx, false);
    auto* body = a_.layout.Get();
    if (!body) {
        Closed();
        return;
    }
    auto& tweens = GetEngine().GetService<platform::Tweens>();
    tweens.Kill(*body);
    tweens.Scale(*body, glm::vec3(0.f), ScaleDuration)
        .SetEase(platform::Ease::InBack)
        .OnComplete([self = platform::Handle<UILevelUpPopup>(this)] {
            if (auto* popup = self.Get()) popup->Closed();
        });
}

void UILevelUpPopup::Claim() {
    Hide();
    if (auto* body = a_.layout.Get(); body && closing_) GetEngine().GetService<platform::Tweens>().Kill(*body, true);
}

void UILevelUpPopup::Closed() {
    closing_ = false;
    // Moved out first: the action is run once, and it may open the popup again.
    auto action = std::move(_claimAction);
    _claimAction = nullptr;
    if (a_.layout) GetSceneObject().SetActive(false);
    if (action) action();
}

}  // namespace Agrimo
