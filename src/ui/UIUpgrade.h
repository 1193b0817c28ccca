// The upgrade panel of one land kind: each upgradable value now and after the next level, and a buy button
// with the next level's price that is pressable only while the farm can pay it. Opened from the inventory
// bar's upgrade buttons; bound to the upgrade manager once the levels are loaded.
#pragma once

#include "core/Types.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/events/Event.h"

#include <vector>

namespace platform {
class Button;
class TextLabel;
}  // namespace platform

namespace Agrimo {

class UpgradeManager;
class UIUpgradeItem;

class UIUpgrade : public platform::Component {
public:
    static constexpr float ScaleDuration = 0.25f;

    struct Authored {
        platform::Handle<platform::TextLabel> title;
        platform::Handle<platform::Button> button;
        platform::Handle<platform::TextLabel> buttonText;
        std::vector<platform::Handle<UIUpgradeItem>> upgradeItems;
        // Effects replayed at each purchase.
        std::vector<platform::Handle<platform::SceneObject>> confettiFX;
        // Controls that close the panel.
        std::vector<platform::Handle<platform::Button>> closeButtons;
    };

    UIUpgrade() = default;
    explicit UIUpgrade(Authored authored) : a_(std::move(authored)) {}

    // Binds the manager to the panel and its lines, wires the buy button and hides the panel.
    void Initialize(UpgradeManager& manager);
    // Opens (or re-targets) the panel on a land kind and scales it in from zero.
    void Show(Type type);
    // Reads the button state and every text anew; money earned while the panel is open shows only here.
    void Refresh();
    // Buys the next level of the shown kind and replays the confetti.
    void OnButtonUpgrade();
    // Scales the panel away, then turns it and its confetti off.
    void Hide();

    UpgradeManager* GetUpgradeManager() const { return _upgradeManager.Get(); }
    Type CurrentType() const { return _currentType; }
    const Authored& Parts() const { return a_; }

protected:
    void OnCreate() override;

private:
    Authored a_;
    platform::Handle<UpgradeManager> _upgradeManager;
    Type _currentType = Type::None;
    platform::SubscriptionId buttonSub_ = 0;
};

}  // namespace Agrimo
