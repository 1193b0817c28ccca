/*
 * Drives the settings panel: buttons change the saved settings or the language, and Refresh
 * rewrites the labels from those sources. OnCreate wires everything once and leaves the panel
 * hidden; Show and Hide then scale the body while the root object is switched on or off. Starting
 * over takes two steps, AskStartOver and ConfirmStartOver, joined by whether the question is on
 * screen.
 */
#include "ui/UISettings.h"

#include "core/Localization.h"
#include "core/SaveManager.h"

#include "platform/app/AppInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace Agrimo {

namespace {

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
    if (auto* l = label.Get()) l->SetText(std::move(text));
}

// A button that is not set is skipped, so a panel may leave some out.
void OnClick(const platform::Handle<platform::Button>& button, const platform::Component& owner,
             std::function<void()> action) {
    if (auto* b = button.Get()) b->Clicked.Subscribe(owner, std::move(action));
}

std::string OnOff(bool on) { return Localization::Text(on ? "settings.on" : "settings.off"); }

// A change of the player's settings is written at once, as a pause would write it.
void SaveNow() { Corvel::SaveManager::Save(true); }

}  // namespace

void UISettings::OnCreate() {
    OnClick(gearButton, *this, [this] { Show(); });
    OnClick(closeButton, *this, [this] { Hide(); });
    OnClick(soundButton, *this, [this] { ToggleSound(); });
    OnClick(vibrationButton, *this, [this] { ToggleVibration(); });
    OnClick(languageButton, *this, [this] { NextLanguage(); });
    OnClick(startOverButton, *this, [this] { AskStartOver(); });
    OnClick(confirmYes, *this, [this] { ConfirmStartOver(); });
    OnClick(confirmNo, *this, [this] { SetConfirming(false); });
    if (auto* texts = Localization::Instance()) texts->Changed.Subscribe(*this, [this] { Refresh(); });
    SetConfirming(false);
    Refresh();
    // Comes last, once the buttons are wired and the labels filled. The gear button sits on the
    // HUD, outside this object, and can still open the panel.
    GetSceneObject().SetActive(false);
}

void UISettings::Refresh() {
    const auto& settings = Corvel::SaveManager::saveContainer.settings;
    SetText(soundText, OnOff(settings.isSoundsOn));
    SetText(vibrationText, OnOff(settings.isVibrationsOn));
    SetText(languageText, Localization::Text("settings.languageName"));
    SetText(versionText, Localization::Format("settings.version", platform::AppInfo::Version()));
}

void UISettings::Show() {
    GetSceneObject().SetActive(true);
    // Drops a question left open, which also brings the close button back.
    SetConfirming(false);
    Refresh();
    auto* b = body.Get();
    if (!b) return;
    auto& tweens = GetEngine().GetService<platform::Tweens>();
    tweens.Kill(*b);  // a closing still under way would turn the re-opened panel off
    // The scale tween starts from the current scale, so the body is set to zero for it to grow
    // from.
    b->GetTransform().SetLocalScale(glm::vec3(0.f));
    tweens.Scale(*b, 1.f, ScaleDuration).SetEase(platform::Ease::OutBack);
}

void UISettings::Hide() {
    auto* b = body.Get();
    if (!b) {
        GetSceneObject().SetActive(false);
        return;
    }
    // The root goes inactive only when the shrinking completes, so IsShown stays true until then.
    // The handle covers a panel destroyed in the meantime.
    platform::Handle<platform::SceneObject> root = GetSceneObject().GetHandle();
    GetEngine().GetService<platform::Tweens>().Scale(*b, 0.f, ScaleDuration).SetEase(platform::Ease::InBack).OnComplete([root] {
        if (auto* r = root.Get()) r->SetActive(false);
    });
}

bool UISettings::IsShown() const { return GetSceneObject().ActiveSelf(); }

bool UISettings::IsConfirming() const {
    const auto* c = confirm.Get();
    return c && c->ActiveSelf();
}

void UISettings::ToggleSound() {
    auto& settings = Corvel::SaveManager::saveContainer.settings;
    // Flipped in the save container itself, so SaveNow must follow the change to write the new
    // value.
    settings.isSoundsOn = !settings.isSoundsOn;
    SaveNow();
    Refresh();
}

void UISettings::ToggleVibration() {
    auto& settings = Corvel::SaveManager::saveContainer.settings;
    settings.isVibrationsOn = !settings.isVibrationsOn;
    SaveNow();
    Refresh();
}

void UISettings::NextLanguage() {
    // Unlike the toggles, this does not call Refresh; the labels rely on the Changed subscription
    // made in OnCreate.
    if (auto* texts = Localization::Instance()) texts->SetLanguage(texts->NextLanguage());
}

void UISettings::AskStartOver() { SetConfirming(true); }

void UISettings::ConfirmStartOver() {
    // Only an open question can be confirmed. A second call finds it closed and does nothing, and
    // a panel without a confirm object never starts over.
    if (!IsConfirming()) return;
    // Closed before the callback, so `startOver` runs with the question already gone.
    SetConfirming(false);
    if (startOver) startOver();
}

void UISettings::SetConfirming(bool confirming) {
    if (auto* c = confirm.Get()) c->SetActive(confirming);
    // The question is answered with its own buttons, not by closing the panel.
    if (auto* close = closeButton.Get()) close->GetSceneObject().SetActive(!confirming);
}

}  // namespace Agrimo
