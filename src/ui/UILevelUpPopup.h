// The popup shown at a level-up: the new level, its money reward and the land kind it unlocks. Closing it
// scales the body away and then runs the claim action once, which pays the reward.
#pragma once

#include "economy/ExperienceManager.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class Button;
class TextLabel;
}  // namespace platform

namespace Agrimo {

class UILevelUpItem;

class UILevelUpPopup : public platform::Component {
public:
    static constexpr float ScaleDuration = 0.25f;

    struct Authored {
        // Backdrop behind the body, shown while the popup is open.
        platform::Handle<platform::SceneObject> closeBackground;
        // The body, scaled in and out.
        platform::Handle<platform::SceneObject> layout;
        platform::Handle<platform::SceneObject> confettiFx;
        platform::Handle<platform::TextLabel> levelText;
        // [0] the money reward line, [1] the unlocked land line.
        std::vector<platform::Handle<UILevelUpItem>> items;
        // Controls that close the popup (the backdrop, a close button).
        std::vector<platform::Handle<platform::Button>> closeButtons;
    };

    UILevelUpPopup() = default;
    explicit UILevelUpPopup(Authored authored) : a_(std::move(authored)) {}

    // level: the new zero-based level; info: that level's record; onClaim pays its reward. Shown again while
    // open, it first runs the claim action of the level it showed.
    void Show(std::int32_t level, const ExperienceLevel& info, std::function<void()> onClaim);
    // Scales the body away; when it is gone the claim action runs (once) and the popup deactivates.
    void Hide();
    // Closes at once, without the scale-out: the claim action runs before this returns.
    void Claim();

    // Open between Show and the start of its closing.
    bool IsShown() const { return shown_; }
    std::int32_t ShownLevel() const { return level_; }
    std::int32_t ShownReward() const { return reward_; }
    const Authored& Parts() const { return a_; }

protected:
    void OnCreate() override;

private:
    void Closed();

    Authored a_;
    std::function<void()> _claimAction;
    bool shown_ = false;
    bool closing_ = false;
    std::int32_t level_ = 0;
    std::int32_t reward_ = 0;
};

}  // namespace Agrimo
