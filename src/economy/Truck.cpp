/*
 * Assembles the farm's truck and plays its departure. A tap counts only at the maximum level and
 * not on the last farm; it starts a routine that hides the hand, triggers the animation, turns the
 * camera to the truck and, after a wait, asks for the next level. The leaving flag is shared by
 * the tap and the delayed hand, and nothing here resets it.
 */
#include "economy/Truck.h"

#include "core/GameCues.h"
#include "core/GameManager.h"
#include "input/CameraController.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace Agrimo {

int Truck::Leave() {
    // The id is looked up once, at the first call, and reused afterwards.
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
    // The body is a child object, and this handle makes it the camera's target; CameraTarget falls
    // back to the truck's own object when the body is gone.
    truck.truck = body.GetHandle();
    return truck;
}

platform::SceneObject& Truck::CameraTarget() const {
    if (auto* t = truck.Get()) return *t;
    return GetSceneObject();
}

void Truck::ShowHand() {
    handRoutine_ = StartRoutine(platform::Routine().WaitSeconds(HandDelay).Then([this] {
        // The truck may have been tapped during the delay, and then the hand must stay hidden.
        if (leaving_) return;
        if (auto* h = hand.Get()) {
            h->SetActive(true);
            HandShown.Raise();
        }
    }));
}

void Truck::OnPointerDown(const platform::PointerEventData&) {
    auto* gm = GameManager::Instance();
    // Testing the flag here keeps a second tap from starting another routine and moving on two
    // levels.
    if (leaving_ || !gm || !gm->IsMaxLevel() || gm->IsLastFarm()) return;
    GameCues::Raise(Cue::Truck);
    StartLeaving();
}

void Truck::StartLeaving() {
    // Set before the routine starts, so further taps are refused from this moment.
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
                                         // The manager is looked up again after the wait, and
                                         // nothing of the truck is captured for this step.
                                         if (auto* gm = GameManager::Instance()) gm->GoToNextLevel();
                                     }));
}

}  // namespace Agrimo
