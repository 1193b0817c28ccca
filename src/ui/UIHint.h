// A one-line hint over the lower middle of the HUD that says why a touch did nothing (a locked card, a piece
// that cannot go where it was let go). It pops in, stays a moment and hides; a new hint replaces the shown
// one. Its text is a key of the text tables, written again if the player switches the language meanwhile.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"
#include "platform/tween/TweenHandle.h"

#include <string>

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace Agrimo {

class UIHint : public platform::Component {
public:
    static constexpr float ShowSeconds = 1.8f;

    struct Authored {
        platform::Handle<platform::SceneObject> body;  // shown while the hint is
        platform::Handle<platform::TextLabel> text;
    };

    UIHint() = default;
    explicit UIHint(Authored authored) : a_(std::move(authored)) {}

    // Shows the text of `key`, its "{0}" filled with `value`.
    void Show(std::string key, int value = 0);
    bool IsShown() const;
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void WriteText();

    Authored a_;
    std::string key_;
    int value_ = 0;
    std::string text_;
    platform::TweenHandle hideCall_;
    platform::SubscriptionId languageSub_ = 0;
};

}  // namespace Agrimo
