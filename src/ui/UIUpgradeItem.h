// One value line of the upgrade panel: a value of a land kind now and after the next upgrade, with its icon.
#pragma once

#include "core/Types.h"
#include "economy/UpgradeManager.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform {
class Image;
class TextLabel;
}  // namespace platform

namespace Agrimo {

class UIUpgradeItem : public platform::Component {
public:
    struct Authored {
        UpgradeManager::UpgradeType upgradeType = UpgradeManager::UpgradeType::Productivity;
        platform::Handle<platform::Image> icon;
        platform::Handle<platform::TextLabel> text;
    };

    UIUpgradeItem() = default;
    explicit UIUpgradeItem(Authored authored) : a_(std::move(authored)) {}

    void Initialize(UpgradeManager& upgradeManager) { _upgradeManager = platform::Handle<UpgradeManager>(&upgradeManager); }
    // "current >> <style=NextUpgrade>next </style>" for the kind, and the line's icon.
    void Refresh(Type type);

    const Authored& Parts() const { return a_; }

private:
    Authored a_;
    platform::Handle<UpgradeManager> _upgradeManager;
};

}  // namespace Agrimo
