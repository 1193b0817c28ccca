// A label whose text is a key of the text tables: written in the current language when the label is created
// or enabled, and again whenever the player switches the language.
#pragma once

#include "platform/core/Component.h"
#include "platform/events/Event.h"

#include <string>

namespace platform {
class TextLabel;
}  // namespace platform

namespace Agrimo {

class UILocalizedText : public platform::Component {
public:
    UILocalizedText() = default;
    explicit UILocalizedText(std::string textKey) : key(std::move(textKey)) {}

    // --- Authored
    std::string key;

    // Shows another text of the tables.
    void SetKey(std::string textKey) {
        key = std::move(textKey);
        Refresh();
    }
    void Refresh();

    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;

private:
    platform::SubscriptionId subscription_ = 0;
};

}  // namespace Agrimo
