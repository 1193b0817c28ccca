/*
 * Writes the text of its key to the label on the same object, at creation and after each language
 * change. The subscription is remembered so that OnDestroy can drop it if the text tables still
 * exist.
 */
#include "ui/UILocalizedText.h"

#include "core/Localization.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace Agrimo {

void UILocalizedText::Refresh() {
    if (auto* label = GetSceneObject().GetComponent<platform::TextLabel>()) label->SetText(Localization::Text(key));
}

void UILocalizedText::OnCreate() {
    if (auto* texts = Localization::Instance()) {
        subscription_ = texts->Changed.Subscribe(*this, [this] { Refresh(); });
    }
    Refresh();
}

void UILocalizedText::OnDestroy() {
    if (auto* texts = Localization::Instance(); texts && subscription_) texts->Changed.Unsubscribe(subscription_);
}

}  // namespace Agrimo
