// The truck standing on a farm: once the farm's last level is reached (on a farm that is not the last), a
// touch sends it away and, after its departure, loads the next farm. Before that, touches are ignored.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"
#include "platform/input/PointerHandlers.h"
#include "platform/routines/Routine.h"

#include <glm/vec3.hpp>

namespace platform {
class Animator;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class Truck : public platform::Component, public platform::PointerDownHandler {
public:
    static constexpr const char* LeaveTrigger = "Leave";
    static constexpr float HandDelay = 1.f;
    static constexpr float LeaveWait = 1.5f;
    // Animator id of the departure trigger.
    static int Leave();
    // The truck object of a farm template: a pressable body and its animator (the scene adds the hand).
    static Truck& Build(platform::SceneObject& farmRoot, const glm::vec3& localPosition);

    // --- Authored
    platform::Handle<platform::Animator> animator;
    platform::Handle<platform::SceneObject> truck;  // what the camera follows
    platform::Handle<platform::SceneObject> hand;   // the pointing hand over the truck, hidden until asked

    // The object the camera follows (the truck's own object when none was authored).
    platform::SceneObject& CameraTarget() const;
    // After a second, shows the hand over the truck.
    void ShowHand();
    void OnPointerDown(const platform::PointerEventData& e) override;
    bool IsLeaving() const { return leaving_; }

    // The hand was shown (its widget starts tapping).
    platform::Event<> HandShown;

private:
    void StartLeaving();

    platform::RoutineHandle handRoutine_;
    platform::RoutineHandle leaveRoutine_;
    bool leaving_ = false;
};

}  // namespace Agrimo
