/*
 * Connects the touches, the FingerRouter and the scene. A hook in the input phase refreshes the
 * router's fingers, then OnUpdate routes them with the current game state and this object as the
 * sink. The router calls back to ask what lies under the pointer and to deliver the gestures,
 * which go on to the CameraController or the selected piece. The raycasts use the pointer position
 * of the last read, so reading has to come before routing.
 */
#include "input/InputManager.h"

#include "core/GameManager.h"
#include "core/Layer.h"
#include "grid/GridObject.h"
#include "input/CameraController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/PointerEvents.h"
#include "platform/input/PointerHandlers.h"
#include "platform/input/TouchInput.h"

#include <glm/geometric.hpp>

namespace Agrimo {

void InputManager::OnCreate() {
    SetInstance(this);
    auto& engine = GetEngine();
    // The touch input's own hook is added first, so the fingers are read right after it derives them.
    engine.GetService<platform::TouchInput>();
    readHook_ = engine.AddFrameHook(platform::FramePhase::Input, [this] { ReadFingers(); });
    ReadFingers();  // created within a frame: that frame's fingers all the same
}

void InputManager::OnDestroy() {
    // The hook captures this object, so it must not outlive it.
    GetEngine().RemoveFrameHook(readHook_);
    ClearInstance(this);
}

void InputManager::ReadFingers() { fingers_.Read(GetEngine().GetService<platform::TouchInput>()); }

void InputManager::SetCurrentSelectedDiorama(GridObject* value) {
    auto* gm = GameManager::Instance();
    // Clearing changes the state while the old piece is still stored; setting stores the new piece
    // first, so whatever runs on entering Selection can already read it.
    if (!value && gm) gm->SetCurrentState(GameState::Gameplay);
    _currentSelectedDiorama = platform::Handle<GridObject>(value);
    if (value && gm) gm->SetCurrentState(GameState::Selection);
}

bool InputManager::CanTouchDiorama(const GridObject* diorama) const {
    const GridObject* selected = CurrentSelectedDiorama();
    return (!selected || selected == diorama) && !IsPointerOverUIElement();
}

const std::vector<platform::PointerHit>& InputManager::GetEventSystemRaycastResults() {
    // The list is shared and static: the next call overwrites what an earlier caller still refers
    // to. Without an engine it stays empty, which counts as no interface and as bare ground.
    _rayCasts.clear();
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return _rayCasts;
    const InputManager* self = Instance();
    const glm::vec2 point = self ? self->fingers_.PrimaryPointerState().position : glm::vec2(0.f);
    engine->GetService<platform::PointerEvents>().RaycastAll(point, _rayCasts);
    return _rayCasts;
}

bool InputManager::IsPointerOverUIElement() {
    return AnyInterfaceIn(GetEventSystemRaycastResults());
}

bool InputManager::AnyInterfaceIn(const std::vector<platform::PointerHit>& hits) {
    const int ui = Layer::UI();
    const int uiDiorama = Layer::UiDiorama();
    for (const auto& hit : hits) {
        if (hit.layer == ui || hit.layer == uiDiorama) return true;
    }
    return false;
}

void InputManager::OnUpdate() {
    auto* gm = GameManager::Instance();
    // Without a game manager the state is None, in which the router still accepts ground taps but
    // a slide does not cancel a pressed piece.
    fingers_.Route(gm ? gm->CurrentState() : GameState::None, GetEngine().GetTime().DeltaTime(), *this);
}

void InputManager::ValidateSelection() {
    if (auto* selected = CurrentSelectedDiorama()) selected->EndDrag();
}

InputManager::Under InputManager::WhatIsUnder() {
    const std::vector<platform::PointerHit>& hits = GetEventSystemRaycastResults();
    if (AnyInterfaceIn(hits)) return Under::Interface;
    return IsBareGround(hits) ? Under::BareGround : Under::Answering;
}

bool InputManager::IsBareGround(const std::vector<platform::PointerHit>& hits) {
    const int ui = Layer::UI();
    const int uiDiorama = Layer::UiDiorama();
    const int piece = Layer::GridObject();
    for (const auto& hit : hits) {
        // One hit that answers a press is enough to rule out bare ground, whatever else was hit;
        // no hits at all leave it bare.
        if (hit.isUi || hit.layer == ui || hit.layer == uiDiorama || hit.layer == piece) return false;
        const platform::SceneObject* object = hit.object.Get();
        if (object && object->GetComponent<platform::PointerDownHandler>()) return false;  // a locked expansion
    }
    return true;
}

void InputManager::TapGround(const platform::Touch& touch) {
    const double now = GetEngine().GetTime().RealTimeSinceStartup();
    const bool second = lastGroundTapAt_ >= 0.0 && now - lastGroundTapAt_ <= DoubleTapTime &&
                        glm::distance(touch.position, lastGroundTapPosition_) <= DoubleTapDistance;
    if (second) {
        // Forgetting the pair makes a third tap start afresh: taps at 10.0, 10.3 and 10.5 seconds
        // in one place glide once, at 10.3.
        lastGroundTapAt_ = -1.0;
        if (auto* camera = CameraController::Instance()) camera->GlideToFarm();
        return;
    }
    // A tap too late or too far away is not discarded but becomes the first of a new pair.
    lastGroundTapAt_ = now;
    lastGroundTapPosition_ = touch.position;
}

void InputManager::Pan(const platform::Touch& touch) {
    if (touch.phase != platform::TouchPhase::Moved) return;
    // Screen x drives world x and screen y world z, both reversed so the ground follows the finger.
    if (auto* camera = CameraController::Instance()) camera->Move({-touch.delta.x, 0.f, -touch.delta.y});
}

void InputManager::Zoom(bool zoomOut) {
    // The router passes true when the fingers close in, for example from 300 to 280 pixels apart.
    if (auto* camera = CameraController::Instance()) camera->Zoom(zoomOut);
}

}  // namespace Agrimo
