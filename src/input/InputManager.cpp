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
    GetEngine().GetService<platform::TouchInput>();
}

void InputManager::OnDestroy() { ClearInstance(this); }

void InputManager::SetCurrentSelectedDiorama(GridObject* value) {
    auto* gm = GameManager::Instance();
    if (!value && gm) gm->SetCurrentState(GameState::Gameplay);
    _currentSelectedDiorama = platform::Handle<GridObject>(value);
    if (value && gm) gm->SetCurrentState(GameState::Selection);
}

void InputManager::SetCurrentTouchedObject(GridObject* value) {
    currentTouchedObject_ = platform::Handle<GridObject>(value);
}

bool InputManager::CanTouchDiorama(const GridObject* diorama) const {
    const GridObject* selected = CurrentSelectedDiorama();
    return (!selected || selected == diorama) && !IsPointerOverUIElement();
}

const std::vector<platform::PointerHit>& InputManager::GetEventSystemRaycastResults() {
    _rayCasts.clear();
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return _rayCasts;
    const auto* touches = engine->FindService<platform::TouchInput>();
    const glm::vec2 point = touches ? touches->PointerPosition() : glm::vec2(0.f);
    engine->GetService<platform::PointerEvents>().RaycastAll(point, _rayCasts);
    return _rayCasts;
}

bool InputManager::IsPointerOverUIElement() { return AnyInterfaceIn(GetEventSystemRaycastResults()); }

bool InputManager::AnyInterfaceIn(const std::vector<platform::PointerHit>& hits) {
    const int ui = Layer::UI();
    const int uiDiorama = Layer::UiDiorama();
    for (const auto& hit : hits) {
        if (hit.layer == ui || hit.layer == uiDiorama) return true;
    }
    return false;
}

void InputManager::OnUpdate() {
    const auto& input = GetEngine().GetService<platform::TouchInput>();
    const std::size_t n = input.TouchCount();
    const float dt = GetEngine().GetTime().DeltaTime();

    if (n == 0) {
        _isPointingOverUIElement = false;
        isDraggingObject_ = false;
        _holdTime = 0.f;
        return;
    }
    if (n == 2) {
        if (!_isPointingOverUIElement) ZoomCamera(input.GetTouch(0), input.GetTouch(1));
        return;
    }
    if (n != 1) return;

    const platform::Touch& touch = input.GetTouch(0);
    auto* gm = GameManager::Instance();
    const GameState state = gm ? gm->CurrentState() : GameState::None;
    switch (touch.phase) {
        case platform::TouchPhase::Began: {
            // One raycast answers both questions: nothing moves in between.
            const auto& hits = GetEventSystemRaycastResults();
            if (AnyInterfaceIn(hits)) _isPointingOverUIElement = true;
            touchOnBareGround_ = !_isPointingOverUIElement && IsBareGround(hits);
            touchPanned_ = false;
            break;
        }
        case platform::TouchPhase::Moved:
            if (_isPointingOverUIElement) break;
            _holdTime += dt;
            if (glm::length(touch.delta) < MinPanDelta || _holdTime < MinHoldTime) break;
            touchPanned_ = true;
            if (!isDraggingObject_) MoveCamera(touch);
            if (state == GameState::Gameplay) {
                if (auto* touched = CurrentTouchedObject()) {
                    touched->CancelTouch();
                    currentTouchedObject_.Reset();
                }
            }
            break;
        case platform::TouchPhase::Stationary:
            _holdTime += dt;
            break;
        case platform::TouchPhase::Ended:
            // Before the first selection the state is still None; the view is the gameplay view all the same.
            if ((state == GameState::Gameplay || state == GameState::None) && touchOnBareGround_ && !touchPanned_ &&
                _holdTime < MinHoldTime) {
                OnGroundTap(touch);
            }
            if (state != GameState::Selection) break;
            if (_holdTime < MinHoldTime && !_isPointingOverUIElement) {
                if (auto* selected = CurrentSelectedDiorama()) selected->EndDrag();
            }
            _holdTime = 0.f;
            break;
        case platform::TouchPhase::Canceled:
            currentTouchedObject_.Reset();
            _holdTime = 0.f;
            break;
    }
}

bool InputManager::IsBareGround(const std::vector<platform::PointerHit>& hits) {
    const int ui = Layer::UI();
    const int uiDiorama = Layer::UiDiorama();
    const int piece = Layer::GridObject();
    for (const auto& hit : hits) {
        if (hit.isUi || hit.layer == ui || hit.layer == uiDiorama || hit.layer == piece) return false;
        const platform::SceneObject* object = hit.object.Get();
        if (object && object->GetComponent<platform::PointerDownHandler>()) return false;  // a locked expansion
    }
    return true;
}

void InputManager::OnGroundTap(const platform::Touch& touch) {
    const double now = GetEngine().GetTime().RealTimeSinceStartup();
    const bool second = lastGroundTapAt_ >= 0.0 && now - lastGroundTapAt_ <= DoubleTapTime &&
                        glm::distance(touch.position, lastGroundTapPosition_) <= DoubleTapDistance;
    if (second) {
        lastGroundTapAt_ = -1.0;
        if (auto* camera = CameraController::Instance()) camera->GlideToFarm();
        return;
    }
    lastGroundTapAt_ = now;
    lastGroundTapPosition_ = touch.position;
}

void InputManager::MoveCamera(const platform::Touch& touch) {
    if (touch.phase != platform::TouchPhase::Moved) return;
    // Screen x drives world x and screen y world z, both reversed so the ground follows the finger.
    if (auto* camera = CameraController::Instance()) camera->Move({-touch.delta.x, 0.f, -touch.delta.y});
}

void InputManager::ZoomCamera(const platform::Touch& firstTouch, const platform::Touch& secondTouch) {
    using platform::TouchPhase;
    if (firstTouch.phase == TouchPhase::Began || secondTouch.phase == TouchPhase::Began) {
        _lastPinchDistance = glm::distance(firstTouch.position, secondTouch.position);
    }
    if (firstTouch.phase == TouchPhase::Moved && secondTouch.phase == TouchPhase::Moved) {
        const float d = glm::distance(firstTouch.position, secondTouch.position);
        if (auto* camera = CameraController::Instance()) camera->Zoom(d < _lastPinchDistance);
        _lastPinchDistance = d;
    }
}

}  // namespace Agrimo
