// The popup shown at a level-up: the new level, its money reward and the land kind it unlocks. Closing it
// runs the claim action, which pays the reward.
#pragma once

#include "economy/ExperienceManager.h"

#include "platform/core/Component.h"

#include <cstdint>
#include <functional>

namespace Agrimo {

class UILevelUpPopup : public platform::Component {
public:
    // level: the new zero-based level.
    void Show(std::int32_t level, const ExperienceLevel& info, std::function<void()> onClaim);
    // The player closes the popup: the claim action runs once and the popup hides.
    void Claim();

    bool IsShown() const { return shown_; }
    std::int32_t ShownLevel() const { return level_; }
    std::int32_t ShownReward() const { return reward_; }

private:
    bool shown_ = false;
    std::int32_t level_ = 0;
    std::int32_t reward_ = 0;
    std::function<void()> onClaim_;
};

}  // namespace Agrimo
