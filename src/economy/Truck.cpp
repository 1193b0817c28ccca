#include "economy/Truck.h"

#include "core/GameCues.h"
#include "core/GameManager.h"
#include "input/CameraController.h"
#include "onboarding/OnboardingCaption.h"
#include "onboarding/OnboardingHand.h"
#include "ui/UILocalizedText.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"

namespace Agrimo {

int Truck::Leave() {
    static const int id = platform::Animator::IdOf(LeaveTrigger);
    return id;
}

Truck& Truck::Build(platform::SceneObject& farmRoot, const glm::vec3& localPosition) {
    platform::Engine& engine = farmRoot.GetEngine();
    auto& object = engine.CreateObject("Truck", &farmRoot);
    object.GetTransform().SetLocalPosition(localPosition);
    object.AddComponent<platform::BoxCollider>(glm::vec3(0.f, 0.6f, 0.f), glm::vec3(1.2f, 1.2f, 2.4f));
    auto& truck = object.AddComponent<Truck>();
    truck.animator = platform::Handle<platform::Animator>(&object.AddComponent<platform::Animator>());
    auto& body = engine.CreateObject("Body", &object);
    truck.truck = body.GetHandle();
    auto& hand = engine.CreateObject("Hand", &object);
    hand.GetTransform().SetLocalPosition({0.f, 2.f, 0.f});
    // A small world-space canvas holding the hand widget, a hundredth of a world unit per canvas unit.
    hand.GetTransform().SetLocalScale(glm::vec3(0.01f));
    hand.AddComponent<platform::Canvas>().renderMode = platform::RenderMode::WorldSpace;
    OnboardingHand::Build(hand);
    // Smaller than the farm's captions: the camera comes close to the truck.
    auto& caption = OnboardingCaption::Build(hand, "tutorial.truck", {0.f, 110.f}, {760.f, 130.f}, true);
    if (auto* pill = caption.GetSceneObject().Parent()) pill->GetTransform().SetLocalScale(glm::vec3(0.6f));
    hand.SetActive(false);
    truck.hand = hand.GetHandle();
    return truck;
}

platform::SceneObject& Truck::CameraTarget() const {
    if (auto* t = truck.Get()) return *t;
    return GetSceneObject();
}

void Truck::ShowHand() {
    handRoutine_ = StartRoutine(platform::Routine().WaitSeconds(HandDelay).Then([this] {
        if (leaving_) return;
        if (auto* h = hand.Get()) {
            h->SetActive(true);
            if (auto* widget = h->GetComponentInChildren<OnboardingHand>()) widget->ShowTapAnimation();
        }
    }));
}

void Truck::OnPointerDown(const platform::PointerEventData&) {
    auto* gm = GameManager::Instance();
    if (leaving_ || !gm || !gm->IsMaxLevel() || gm->IsLastFarm()) return;
    GameCues::Raise(Cue::Truck);
    StartLeaving();
}

void Truck::StartLeaving() {
    leaving_ = true;
    leaveRoutine_ = StartRoutine(platform::Routine()
                                     .Then([this] {
                                         if (auto* h = hand.Get()) h->SetActive(false);
                                         if (auto* a = animator.Get()) a->SetTrigger(Leave());
                                         if (auto* camera = CameraController::Instance()) {
                                             camera->ShowTargetCamera(CameraTarget());
                                         }
                                     })
                                     .WaitSeconds(LeaveWait)
                                     .Then([] {
                                         if (auto* gm = GameManager::Instance()) gm->GoToNextLevel();
                                     }));
}

}  // namespace Agrimo
