#include "content/HudTutorial.h"

#include "content/SpriteTable.h"

#include "onboarding/Onboarding.h"
#include "onboarding/OnboardingHand.h"
#include "onboarding/OnboardingStep.h"
#include "ui/UIRequests.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Agrimo {

namespace {

constexpr glm::vec2 kReference{1080.f, 1920.f};
constexpr glm::vec2 kHandSize{160.f, 160.f};
// The drag gesture: from the inventory bar at the bottom up onto the farm.
constexpr glm::vec3 kDragFrom{540.f, 180.f, 0.f};
constexpr glm::vec3 kDragTo{540.f, 900.f, 0.f};
// The first request card, left in the requests row under the counters.
constexpr glm::vec2 kFirstCard{-400.f, 650.f};

platform::RectTransform& Stretch(platform::SceneObject& object) {
    auto& rect = platform::RectTransform::Of(object);
    rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect.SetSizeDelta({0.f, 0.f});
    return rect;
}

// A hidden overlay: a veil that lets touches through (the player acts on what lies under it) and a hand.
OnboardingStep& Overlay(platform::SceneObject& canvas, const char* name) {
    auto& e = canvas.GetEngine();
    auto& object = e.CreateObject(name, &canvas);
    Stretch(object);
    auto& veil = e.CreateObject("Veil", &object);
    Stretch(veil);
    auto& dim = veil.AddComponent<platform::Image>();
    dim.sprite = SpriteTable::TutorialVeil;
    dim.color = {0.f, 0.f, 0.f, 0.35f};
    dim.raycastTarget = false;
    auto& handObject = e.CreateObject("Hand", &object);
    platform::RectTransform::Of(handObject).SetSizeDelta(kHandSize);
    auto& step = object.AddComponent<OnboardingStep>();
    step.hand = platform::Handle<OnboardingHand>(&OnboardingHand::Build(handObject));
    object.SetActive(false);
    return step;
}

// While the claim step shows, the requests row draws (and takes touches) above the veil and above any popup
// of the HUD, such as a level-up that came with the same harvest: the card the hand points at is the one
// thing to touch. The hand draws above the lifted row.
void LiftRequestsRow(platform::SceneObject& parent, OnboardingStep& step) {
    auto* requests = parent.GetComponentInChildren<UIRequests>();
    if (!requests) return;
    auto& row = requests->GetSceneObject();
    auto* canvas = row.GetComponent<platform::Canvas>();
    if (!canvas) canvas = &row.AddComponent<platform::Canvas>();
    step.canvasTarget = platform::Handle<platform::Canvas>(canvas);
    auto& handCanvas = step.Hand()->GetSceneObject().AddComponent<platform::Canvas>();
    handCanvas.overrideSorting = true;
    handCanvas.sortingOrder = OnboardingStep::SortingOrder + 1;
}

}  // namespace

Onboarding& HudTutorial::Build(platform::SceneObject& parent) {
    auto& e = parent.GetEngine();
    auto& root = e.CreateObject("Onboarding", &parent);
    auto& canvas = root.AddComponent<platform::Canvas>();
    canvas.renderMode = platform::RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = SortingOrder;
    root.AddComponent<platform::CanvasScaler>().referenceResolution = kReference;

    auto& drag = Overlay(root, "DragLandStep");
    drag.Hand()->startPosition = kDragFrom;
    drag.Hand()->targetPosition = kDragTo;
    auto& order = Overlay(root, "ClearFirstOrderStep");
    auto& orderHand = platform::RectTransform::Of(order.Hand()->GetSceneObject());
    orderHand.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    orderHand.SetAnchoredPosition(kFirstCard);
    LiftRequestsRow(parent, order);

    auto& tutorial = root.AddComponent<Onboarding>();
    tutorial.dragLandStep = platform::Handle<OnboardingStep>(&drag);
    tutorial.clearFirstOrderStep = platform::Handle<OnboardingStep>(&order);
    return tutorial;
}

}  // namespace Agrimo
