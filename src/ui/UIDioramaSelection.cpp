#include "ui/UIDioramaSelection.h"

#include "core/Layer.h"
#include "dioramas/Diorama.h"
#include "onboarding/Onboarding.h"
#include "onboarding/OnboardingCaption.h"
#include "onboarding/OnboardingHand.h"
#include "ui/OverlayCanvas.h"
#include "ui/UILocalizedText.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Agrimo {

namespace {

constexpr float kButtonSize = 90.f;
constexpr float kButtonSpacing = 110.f;
constexpr float kCaptionY = kButtonSize + 40.f;  // the tutorial line, above the hand

platform::Button& MakeButton(platform::SceneObject& object, const glm::vec2& at, const char* sprite) {
    auto& rect = platform::RectTransform::Of(object);
    rect.SetSizeDelta({kButtonSize, kButtonSize});
    rect.SetAnchoredPosition(at);
    if (!object.GetComponent<platform::Image>()) object.AddComponent<platform::Image>().sprite = sprite;
    auto* button = object.GetComponent<platform::Button>();
    return button ? *button : object.AddComponent<platform::Button>();
}

}  // namespace

UIDioramaSelection& UIDioramaSelection::Build(platform::SceneObject& bar, platform::SceneObject* inventoryButtonObject) {
    auto& e = bar.GetEngine();
    MakeOverlayCanvas(bar, {3.f * kButtonSpacing, 2.f * kButtonSpacing});

    auto& rotate = MakeButton(e.CreateObject("RotateButton", &bar), {-kButtonSpacing, 0.f}, "rotate");
    auto& validate = MakeButton(e.CreateObject("ValidateButton", &bar), {kButtonSpacing, 0.f}, "validate");
    auto& inventoryObject = inventoryButtonObject ? *inventoryButtonObject : e.CreateObject("InventoryButton", &bar);
    auto& inventory = MakeButton(inventoryObject, {0.f, kButtonSpacing}, "inventory");
    // Beside the bar, not in it: the tap step points at the land after the bar has gone.
    auto& handObject = e.CreateObject("Hand", bar.Parent() ? bar.Parent() : &bar);
    MakeOverlayCanvas(handObject, {kButtonSize, kButtonSize});
    auto& hand = OnboardingHand::Build(handObject);
    auto& caption = OnboardingCaption::Build(handObject, "tutorial.validate", {0.f, kCaptionY}, {760.f, 130.f}, true);

    // Added last: its creation hides the hand.
    auto& selection = bar.AddComponent<UIDioramaSelection>();
    selection.rotateButton = platform::Handle<platform::Button>(&rotate);
    selection.validatePositionButton = platform::Handle<platform::Button>(&validate);
    selection.inventoryButton = platform::Handle<platform::Button>(&inventory);
    selection.handObject = handObject.GetHandle();
    selection.hand = platform::Handle<OnboardingHand>(&hand);
    selection.caption = platform::Handle<UILocalizedText>(&caption);
    handObject.SetActive(false);
    // On the overlay layer, so that the touch dispatcher sees a press on a button as a press on the HUD and
    // not as a tap on the ground (which would confirm the piece).
    bar.SetLayerRecursively(Layer::UiDiorama());
    return selection;
}

void UIDioramaSelection::OnCreate() {
    if (auto* h = handObject.Get()) h->SetActive(false);
    if (auto* tutorial = Onboarding::Instance()) {
        onboarding_ = platform::Handle<Onboarding>(tutorial);
        stepSub_ = tutorial->OnBoardingStepStarted.Subscribe(*this, [this](int step) { BoardingStepStarted(step); });
    }
}

void UIDioramaSelection::OnDestroy() {
    if (auto* tutorial = onboarding_.Get()) tutorial->OnBoardingStepStarted.Unsubscribe(stepSub_);
}

void UIDioramaSelection::OnLateUpdate() {
    // Faces the camera wherever the camera looks from, so the buttons are pressed head-on.
    auto* camera = platform::Camera::Main(GetEngine());
    if (!camera) return;
    GetTransform().SetRotation(camera->GetTransform().Rotation());
    if (auto* h = handObject.Get(); h && h->ActiveSelf()) h->GetTransform().SetRotation(camera->GetTransform().Rotation());
}

void UIDioramaSelection::Init(Diorama& diorama) {
    diorama_ = platform::Handle<Diorama>(&diorama);
    if (bound_) return;
    bound_ = true;
    auto bind = [this](const platform::Handle<platform::Button>& button, void (*action)(Diorama&)) {
        if (auto* b = button.Get()) {
            b->Clicked.Subscribe(*this, [this, action] {
                if (auto* d = diorama_.Get()) action(*d);
            });
        }
    };
    bind(rotateButton, [](Diorama& d) { d.Rotate(); });
    bind(validatePositionButton, [](Diorama& d) { d.EndDrag(); });
    bind(inventoryButton, [](Diorama& d) { d.GoToInventory(true); });
}

void UIDioramaSelection::Show(bool show, bool showInventory) {
    GetSceneObject().SetActive(show);
    if (auto* b = inventoryButton.Get()) b->GetSceneObject().SetActive(showInventory);
}

void UIDioramaSelection::PlaceCaption(const char* key, float x) {
    auto* c = caption.Get();
    if (!c) return;
    c->SetKey(key);
    if (auto* pill = c->GetSceneObject().Parent()) platform::RectTransform::Of(*pill).SetAnchoredPosition({x, kCaptionY});
}

void UIDioramaSelection::BoardingStepStarted(int step) {
    auto* object = handObject.Get();
    if (!object) return;
    if (step == Onboarding::ShowValidatePosition) {
        object->SetActive(true);
        // The hand is on the confirm button, right of the land: the line is centred over the land.
        PlaceCaption("tutorial.validate", -kButtonSpacing);
        if (auto* validate = validatePositionButton.Get()) {
            object->GetTransform().SetPosition(validate->GetTransform().Position());
        }
    } else if (step == Onboarding::ShowTapToSpeed) {
        // The bar's centre, over the land.
        object->SetActive(true);
        PlaceCaption("tutorial.tapToSpeed", 0.f);
        object->GetTransform().SetPosition(GetTransform().Position());
    } else {
        object->SetActive(false);
        return;
    }
    if (auto* h = hand.Get()) h->ShowTapAnimation();
}

}  // namespace Agrimo
