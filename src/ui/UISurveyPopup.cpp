/*
 * Shows a popup that either invites the player to a survey or just thanks them, depending on
 * whether the browser accepts the address. Show picks the content and scales the body in, Hide
 * scales it out and then switches the root off, and TakeSurvey opens the address.
 */
#include "ui/UISurveyPopup.h"

#include "core/GameCues.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"

#ifndef AGRIMO_SURVEY_URL
// Used only when the build has not defined an address itself.
#define AGRIMO_SURVEY_URL ""
#endif

namespace Agrimo {

const char* UISurveyPopup::BuildSurveyUrl() { return AGRIMO_SURVEY_URL; }

void UISurveyPopup::OnCreate() {
    // Accepting leaves the popup open; only the other two buttons hide it.
    if (auto* accept = acceptButton.Get()) accept->Clicked.Subscribe(*this, [this] { TakeSurvey(); });
    if (auto* close = closeButton.Get()) close->Clicked.Subscribe(*this, [this] { Hide(); });
    if (auto* ok = okButton.Get()) ok->Clicked.Subscribe(*this, [this] { Hide(); });
}

void UISurveyPopup::ShowContent(bool withSurvey) {
    if (auto* accept = acceptButton.Get()) accept->GetSceneObject().SetActive(withSurvey);
    if (auto* o = invitation.Get()) o->SetActive(withSurvey);
    if (auto* o = thanks.Get()) o->SetActive(!withSurvey);
}

void UISurveyPopup::Show() {
    GameCues::Raise(Cue::PopupOpen);
    GetSceneObject().SetActive(true);
    // Without a usable address there is nothing to accept; the popup thanks the player instead.
    ShowContent(platform::Browser::IsAcceptedUrl(surveyUrl));
    auto* body = popup.Get();
    // Without a body the popup appears at once, with no scaling.
    if (!body) return;
    body->GetTransform().SetLocalScale(glm::vec3(0.f));
    GetEngine().GetService<platform::Tweens>().Scale(*body, 1.f, ScaleDuration).SetEase(platform::Ease::OutBack);
}

void UISurveyPopup::Hide() {
    GameCues::Raise(Cue::PopupClose);
    auto* body = popup.Get();
    if (!body) {
        GetSceneObject().SetActive(false);
        return;
    }
    platform::Handle<platform::SceneObject> root = GetSceneObject().GetHandle();
    GetEngine()
        .GetService<platform::Tweens>()
        .Scale(*body, 0.f, ScaleDuration)
        .SetEase(platform::Ease::InBack)
        .OnComplete([root] {
            if (auto* r = root.Get()) r->SetActive(false);
        });
}

bool UISurveyPopup::TakeSurvey() {
    // Checked here as well as in Show, because this can be called without the button. False also
    // when the browser does not open the address.
    if (!platform::Browser::IsAcceptedUrl(surveyUrl)) return false;
    return browser_.OpenUrl(surveyUrl);
}

bool UISurveyPopup::IsShown() const { return GetSceneObject().ActiveSelf(); }

}  // namespace Agrimo
