#include "ui/UILevelUpPopup.h"

namespace Agrimo {

void UILevelUpPopup::Show(std::int32_t level, const ExperienceLevel& info, std::function<void()> onClaim) {
    shown_ = true;
    level_ = level;
    reward_ = info.moneyReward;
    onClaim_ = std::move(onClaim);
}

void UILevelUpPopup::Claim() {
    if (!shown_) return;
    shown_ = false;
    // Moved out first: the action may show the popup again.
    auto action = std::move(onClaim_);
    onClaim_ = nullptr;
    if (action) action();
}

}  // namespace Agrimo
