// The settings panel behind the HUD's gear button: sound and vibration on or off (kept in the save's
// settings and written at once), the language (kept by Localization), the version, and "start over" behind a
// confirmation. Starting over is the scene's business: the panel only calls `startOver` once confirmed.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <functional>
#include <string>

namespace platform {
class Button;
class SceneObject;
class TextLabel;
}  // namespace platform

namespace Agrimo {

class UISettings : public platform::Component {
public:
    static constexpr float ScaleDuration = 0.25f;

    // --- Authored
    platform::Handle<platform::Button> gearButton;  // on the HUD; opens the panel
    // The panel's body, scaled in and out; this component's object is the full-screen root.
    platform::Handle<platform::SceneObject> body;
    platform::Handle<platform::Button> closeButton;
    platform::Handle<platform::Button> soundButton;
    platform::Handle<platform::TextLabel> soundText;
    platform::Handle<platform::Button> vibrationButton;
    platform::Handle<platform::TextLabel> vibrationText;
    platform::Handle<platform::Button> languageButton;
    platform::Handle<platform::TextLabel> languageText;
    platform::Handle<platform::TextLabel> versionText;
    platform::Handle<platform::Button> startOverButton;
    // The question asked before starting over, over the panel.
    platform::Handle<platform::SceneObject> confirm;
    platform::Handle<platform::Button> confirmYes;
    platform::Handle<platform::Button> confirmNo;
    std::function<void()> startOver;

    void Show();
    void Hide();
    bool IsShown() const;
    bool IsConfirming() const;

    void ToggleSound();
    void ToggleVibration();
    void NextLanguage();
    void AskStartOver();
    void ConfirmStartOver();

    // Writes every text of the panel from the settings and the language.
    void Refresh();

protected:
    void OnCreate() override;

private:
    void SetConfirming(bool confirming);
};

}  // namespace Agrimo
