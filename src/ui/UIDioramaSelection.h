// The selection bar over a land piece: turn it, confirm its place, or send it back to the inventory; and
// the tutorial's hand, which points at the confirm button in the confirm step and at the land in the
// tap-to-speed step.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"

class Diorama;

namespace platform {
class Button;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class Onboarding;
class OnboardingHand;
class UILocalizedText;

class UIDioramaSelection : public platform::Component {
public:
    // --- Authored
    platform::Handle<platform::Button> rotateButton;
    platform::Handle<platform::Button> validatePositionButton;
    platform::Handle<platform::Button> inventoryButton;
    platform::Handle<platform::SceneObject> handObject;
    platform::Handle<OnboardingHand> hand;
    // The line beside the hand: confirm the place, then tap to speed up.
    platform::Handle<UILocalizedText> caption;

    // The bar on bar: a world-space canvas facing the main camera with the three buttons and a hidden hand.
    // inventoryButtonObject, when given, becomes the inventory button.
    static UIDioramaSelection& Build(platform::SceneObject& bar, platform::SceneObject* inventoryButtonObject);

    // Binds the buttons to diorama (once; a pooled piece keeps its one set of handlers).
    void Init(Diorama& diorama);
    void Show(bool show, bool showInventory);
    void BoardingStepStarted(int step);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    // The tutorial line beside the hand: its text and where it sits across the overlay.
    void PlaceCaption(const char* key, float x);

    platform::Handle<Diorama> diorama_;
    platform::Handle<Onboarding> onboarding_;
    platform::SubscriptionId stepSub_ = 0;
    bool bound_ = false;
};

}  // namespace Agrimo
