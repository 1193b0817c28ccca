// The popup that invites the player to a survey on a web page; the game shows it at most once per save. The
// accept control opens the build's survey address; a build without one shows a thank-you with an OK instead.
#pragma once

#include "platform/browser/Browser.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace platform {
class Button;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class UISurveyPopup : public platform::Component {
public:
    static constexpr float ScaleDuration = 0.25f;

    // The build's survey address (may be empty).
    static const char* BuildSurveyUrl();

    // --- Authored
    // The popup's body, scaled in and out; this component's object is the full-screen root.
    platform::Handle<platform::SceneObject> popup;
    platform::Handle<platform::Button> acceptButton;
    platform::Handle<platform::Button> closeButton;
    // What the body shows with a usable address (the invitation around the accept control) and without one
    // (a thank-you whose OK control closes the popup like the close control).
    platform::Handle<platform::SceneObject> invitation;
    platform::Handle<platform::SceneObject> thanks;
    platform::Handle<platform::Button> okButton;
    std::string surveyUrl = BuildSurveyUrl();

    UISurveyPopup() = default;
    // Opens pages through this browser instead of the system's (tests watch what would be opened).
    explicit UISurveyPopup(platform::Browser browser) : browser_(std::move(browser)) {}

    void Show();
    void Hide();
    // Opens the survey page; the popup stays open. False when the address is not an https one.
    bool TakeSurvey();

    bool IsShown() const;

protected:
    void OnCreate() override;

private:
    void ShowContent(bool withSurvey);

    platform::Browser browser_;
};

}  // namespace Agrimo
