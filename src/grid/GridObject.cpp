/*
 * Takes a grid piece from press to hold, drag, drop and confirmation, and puts a saved piece back
 * after a short delay. Pointer events open and close a touch, and OnUpdate moves the state on
 * while that touch lasts. Letting go only snaps the piece over a tile and leaves it Selected;
 * EndDrag later checks the units and passes the piece to MoveTo. The tween callback there does the
 * commit: registration, last place, save and cues. The current tile is set before that move and
 * the last position after it, and a rejected drop relies on both to return the piece.
 */
#include "grid/GridObject.h"

#include "core/Farm.h"
#include "core/GameCues.h"
#include "core/Layer.h"
#include "core/SaveManager.h"
#include "core/Tutorial.h"
#include "grid/GridObjectUnit.h"
#include "input/InputManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Physics.h"
#include "platform/pool/ObjectPool.h"
#include "platform/routines/Routine.h"
#include "platform/tween/Tweens.h"

namespace Agrimo {

// finger_ is handed to the FingerRouter unconverted, so both classes must use the same value for
// the primary pointer.
static_assert(GridObject::PrimaryPointer == FingerRouter::PrimaryPointer);

namespace {
constexpr float kCameraRayLength = 200.f;
// Measured downwards from the centre unit: a piece held more than 10 units above the tiles finds
// no anchor.
constexpr float kAnchorRayLength = 10.f;
constexpr float kSnapDuration = 0.2f;
constexpr float kMoveDuration = 0.35f;
constexpr float kRotateDuration = 0.25f;
constexpr float kLoadDelay = 0.1f;
// A piece whose last position lies below this was never placed.
constexpr float kNeverPlacedX = -10000.f;
// Used by the snap instead of _gridOffset: an unconfirmed piece hovers 1 unit above the tile
// centre, a placed one rests 0.5 above it.
const glm::vec3 kSnapLift{0.f, 1.f, 0.f};
}  // namespace

// The new state is stored before anyone is told, so NoteUnsettled and OnStateChanged already read
// it. Leaving Placed reports to the grid the piece is registered on, which need not be the current
// farm's grid.
void GridObject::SetState(Agrimo::State value) {
    if (value == _state) return;
    const bool leavesPlaced = _state == Agrimo::State::Placed;
    _state = value;
    if (leavesPlaced) {
        if (GridManager* grid = registeredOn_.Get()) grid->NoteUnsettled(*this);
    }
    OnStateChanged(value);
    // A lifted piece holds its finger (and keeps the camera still) until every finger is up.
    if (value == Agrimo::State::Dragged) {
        if (auto* input = InputManager::Instance()) input->Fingers().LiftPiece(finger_);
    }
}

GridManager* GridObject::CurrentGrid() const {
    Farm* farm = Farm::Current();
    return farm ? farm->GetGridManager() : nullptr;
}

glm::vec3 GridObject::CenterOffset() const {
    const GridObjectUnit* center = centerUnit.Get();
    return center ? center->GetUnitCenter() : glm::vec3(0.f);
}

// Root position that brings the centre unit, not the root, over the tile. With the tile centre at
// x = 3 and a centre offset of 0.5, the root goes to x = 2.5.
glm::vec3 GridObject::PlacedPositionOn(const Tile& tile) const {
    return tile.GetTileCenter() - CenterOffset() + _gridOffset;
}

void GridObject::ApplyRotation(const glm::vec3& euler) {
    if (auto* rotating = parentOnRotate.Get()) rotating->GetTransform().SetLocalEulerAngles(euler);
}

GridObject::Tile* GridObject::AnchorTile() const {
    const platform::Ray ray(GetTransform().Position() + CenterOffset(), glm::vec3(0.f, -1.f, 0.f));
    const auto hit = GetEngine().GetService<platform::Physics>().Raycast(ray, kAnchorRayLength, Layer::TileMask());
    if (!hit) return nullptr;
    auto* object = hit->object.Get();
    return object ? object->GetComponent<Tile>() : nullptr;
}

// --- Pool hooks

void GridObject::OnSpawn() {
    platform::Poolable::OnSpawn();
    _canBeDragged = true;
    // Looked up at the first drag: finding it walks the whole scene, too much for every spawn of a large farm.
    _mainCamera.Reset();
}

// Unregisters first, then sets the last position back to minus infinity. That value is how EndDrag
// recognises a piece without a place to return to, so a reused piece must not keep its old one.
void GridObject::OnRelease() {
    platform::Poolable::OnRelease();
    if (GridManager* grid = CurrentGrid()) grid->UnregisterObject(this);
    LatestPosition = glm::vec3(-std::numeric_limits<float>::infinity());
    SetState(Agrimo::State::Inventory);
    for (auto& unit : units) {
        if (auto* u = unit.Get()) u->Clear();
    }
}

// --- Presses

void GridObject::OnPointerDown(const platform::PointerEventData& e) {
    if (!_canBeDragged) return;
    auto* input = InputManager::Instance();
    if (input && !input->CanTouchDiorama(this)) return;
    // Stored before PressPiece and before updates resume, since LiftPiece and Drag later read the
    // finger from here.
    finger_ = e.pointerId;
    SetTouching(true);
    if (input) input->Fingers().PressPiece(finger_, *this);
}

// In Placed, a press of up to 0.1 s is a tap, while one between 0.1 s and 0.5 s ends with no
// effect. A drag ends in Selected, not Placed, because the place still has to be confirmed through
// EndDrag.
void GridObject::OnPointerUp(const platform::PointerEventData& /*e*/) {
    if (!Touching) return;
    if (_state == Agrimo::State::Dragged) {
        TryPlace();
        SetState(Agrimo::State::Selected);
    } else if (_state == Agrimo::State::Placed && HoldTime <= TapMaxTime) {
        OnTap();
    }
    EndTouch();
}

// Only a piece still in Placed loses its touch here; a dragged one keeps it, as the finger may run
// ahead of the piece that trails it.
void GridObject::OnPointerExit(const platform::PointerEventData& /*e*/) {
    if (!Touching || _state != Agrimo::State::Placed) return;
    // A quick slide off the piece still counts as a tap.
    if (HoldTime <= TapMaxTime) OnTap();
    EndTouch();
}

void GridObject::CancelTouch() { EndTouch(); }

void GridObject::EndTouch() {
    Touching = false;
    HoldTime = 0.f;
    finger_ = PrimaryPointer;
}

void GridObject::HandFinger(int finger) {
    const auto* input = InputManager::Instance();
    finger_ = input ? input->Fingers().Resolve(finger) : finger;
}

glm::vec2 GridObject::FingerPosition() const {
    const auto* input = InputManager::Instance();
    return input ? input->Fingers().PositionOf(finger_) : glm::vec2(0.f);
}

bool GridObject::FingerReleasedThisFrame() const {
    const auto* input = InputManager::Instance();
    return input && input->Fingers().ReleasedThisFrame(finger_);
}

// HoldTime grows only while touched and Placed, so at 60 frames a second the lift comes after
// about 30 updates. The piece starts to follow the finger on the next update, when the Dragged
// case runs.
void GridObject::OnUpdate() {
    if (!Touching) {
        // This frame's update still runs to its end (an override may tidy up after the touch).
        if (!KeepsUpdating()) PauseUpdates(true);
        return;
    }
    switch (_state) {
        case Agrimo::State::Placed:
            HoldTime += GetEngine().GetTime().DeltaTime();
            if (HoldTime >= HoldMinTime) {
                SetState(Agrimo::State::Dragged);
                BeginDrag();
            }
            break;
        case Agrimo::State::Selected:
            // The units already left their tiles when the piece was first lifted.
            SetState(Agrimo::State::Dragged);
            break;
        case Agrimo::State::Dragged:
            Drag();
            break;
        case Agrimo::State::Inventory:
            break;
    }
}

// --- Dragging

void GridObject::BeginDrag() {
    for (auto& unit : units) {
        if (auto* u = unit.Get()) u->OnBeginDrag();
    }
    OnBeginDrag();
}

void GridObject::Drag() {
    platform::Camera* camera = _mainCamera.Get();
    if (!camera) {
        camera = platform::Camera::Main(GetEngine());
        _mainCamera = platform::Handle<platform::Camera>(camera);
    }
    if (camera) {
        const auto hit = GetEngine().GetService<platform::Physics>().Raycast(camera->ScreenPointToRay(FingerPosition()),
                                                                              kCameraRayLength, Layer::GroundMask());
        // When the ray misses the ground, the previous point stays the target.
        if (hit) _touchPosition = hit->point;
    }
    platform::Transform& t = GetTransform();
    const glm::vec3 target = _touchPosition - CenterOffset() + _baseOffset;
    // Each call covers half of the remaining distance: from 8 units away the piece is 4, then 2,
    // then 1 away.
    const glm::vec3 position = t.Position() + (target - t.Position()) * 0.5f;
    t.SetPosition(position);
    for (auto& unit : units) {
        if (auto* u = unit.Get()) u->OnDrag();
    }
    OnDrag(position);
}

void GridObject::TryPlace() {
    Tile* tile = AnchorTile();
    if (!tile) return;  // nothing below: the piece floats where it was dropped
    // The tutorial's first step is done once a dragged land is let go over a valid place; asked now, before
    // the snap moves the piece.
    if (auto* tutorial = Tutorial::Instance(); tutorial && tutorial->GetCurrentStep() == Tutorial::ShowDragLand) {
        bool valid = true;
        for (auto& unit : units) {
            // CheckPosition stands on the left of && so that it runs for each unit, even after one
            // has failed.
            if (auto* u = unit.Get()) valid = u->CheckPosition() && valid;
        }
        if (valid) tutorial->NextStep(false);
    }
    // The piece may be gone before the tween ends, so the callback holds a handle and checks it.
    // It then runs the units' OnDrag again, because the snap has moved them since the last drag
    // update.
    platform::Handle<GridObject> self(this);
    GetEngine()
        .GetService<platform::Tweens>()
        .Move(GetSceneObject(), tile->GetTileCenter() - CenterOffset() + kSnapLift, kSnapDuration)
        .OnComplete([self] {
            GridObject* o = self.Get();
            if (!o) return;
            for (auto& unit : o->units) {
                if (auto* u = unit.Get()) u->OnDrag();
            }
        });
}

void GridObject::EndDrag() {
    if (auto* input = InputManager::Instance()) input->SetCurrentSelectedDiorama(nullptr);

    Tile* tile = AnchorTile();
    bool valid = tile != nullptr;
    // Stops at the first unit that fails, unlike the tutorial check in TryPlace.
    for (std::size_t i = 0; valid && i < units.size(); ++i) {
        if (auto* u = units[i].Get()) valid = u->CheckPosition();
    }
    if (!valid) GameCues::Raise(Cue::DropInvalid, static_cast<int>(PlaceFaultHere()));
    if (valid) {
        // Set only for a valid drop, so after a rejected one CurrentTile still names the earlier
        // tile and MoveTo's callback registers the piece again.
        currentTile_ = platform::Handle<Tile>(tile);
        GridManager* grid = CurrentGrid();
        if (platform::Transform* parent = grid ? grid->ObjectsParent() : nullptr) {
            GetSceneObject().SetParent(&parent->Owner());
        }
        MoveTo(PlacedPositionOn(*tile), _currentRotation, true);
        return;
    }
    // Minus infinity passes this test, so a piece fresh from the pool is released instead of
    // flying back.
    if (LatestPosition.x < kNeverPlacedX) {
        GetEngine().GetService<platform::ObjectPool>().Release(GetSceneObject());
        return;
    }
    MoveTo(LatestPosition, latestRotation_, false);
}

// Units are asked in list order, and the first one off the grid or on a locked tile decides at
// once. Taken is reported only when no unit has either fault: with one unit on an occupied tile
// and the next on a locked one, the answer is Locked.
PlaceFault GridObject::PlaceFaultHere() const {
    bool anyTaken = false;
    for (const auto& unit : units) {
        const GridObjectUnit* u = unit.Get();
        if (!u) continue;
        const Tile* t = u->TileBelow();
        if (!t) return PlaceFault::OffGrid;
        if (t->Block()) return PlaceFault::Locked;
        anyTaken = anyTaken || !t->IsAvailable(this);
    }
    return anyTaken ? PlaceFault::Taken : PlaceFault::None;
}

// The rotation is applied at once and only the position is animated. Everything that records the
// new place waits for the callback, so until the piece lands LatestPosition and LatestRotation
// still describe the old one.
void GridObject::MoveTo(const glm::vec3& position, const glm::vec3& rotation, bool registerToGrid) {
    ApplyRotation(rotation);
    platform::Handle<GridObject> self(this);
    GetEngine()
        .GetService<platform::Tweens>()
        .Move(GetSceneObject(), position, kMoveDuration)
        .SetEase(platform::Ease::InQuart)
        .OnComplete([self, rotation, registerToGrid] {
            GridObject* o = self.Get();
            if (!o) return;
            for (auto& unit : o->units) {
                if (auto* u = unit.Get()) u->OnEndDrag();
            }
            if (GridManager* grid = o->CurrentGrid()) {
                if (registerToGrid || o->CurrentTile()) {
                    grid->RegisterObject(o);
                } else {
                    grid->UnregisterObject(o);
                }
            }
            // Recorded after landing, so that the next rejected drop returns here.
            o->LatestPosition = o->GetTransform().Position();
            o->latestRotation_ = rotation;
            // A placement confirmed or a piece moved: the next write takes the grid along.
            Corvel::SaveManager::Save(false);
            // After a rejected drop this discards the turns made while editing and goes back to
            // the last confirmed rotation.
            o->_currentRotation = rotation;
            o->_canBeDragged = true;
            // Must be set before OnEndDrag, where subclasses read it through LandedOnNewPlace.
            o->landedOnNewPlace_ = registerToGrid;
            o->OnEndDrag();
            // After the piece's own answer (a merge), which then gives the one vibration of the moment.
            if (registerToGrid) GameCues::Raise(Cue::DropValid);
            if (auto* tutorial = Tutorial::Instance();
                tutorial && tutorial->GetCurrentStep() == Tutorial::ShowValidatePosition) {
                tutorial->NextStep(false);
            }
        });
}

// --- Rotation

void GridObject::Rotate() {
    ApplyRotation(_currentRotation);  // a turn still in progress jumps to its end
    auto* rotating = parentOnRotate.Get();
    const glm::vec3 euler =
        rotating ? platform::QuatToEuler(rotating->GetTransform().LocalRotation()) : _currentRotation;
    // The target is stored before the tween runs, so quick turns add up: a second call during the
    // turn from 0 to 90 first jumps to 90, then aims for 180.
    _currentRotation.y = euler.y + 90.f;
    if (rotating) {
        platform::Handle<GridObject> self(this);
        GetEngine()
            .GetService<platform::Tweens>()
            .LocalRotate(*rotating, _currentRotation, kRotateDuration)
            .OnComplete([self] {
                if (GridObject* o = self.Get()) o->TryPlace();
            });
    }
    // Raised as the turn starts, with the angle it will end at.
    RotateAction.Raise(_currentRotation.y);
}

// Clears the confirmed rotation as well as the edited one, so a later fly-back does not bring the
// old angle back. It sets the angle without a tween or a new snap.
void GridObject::ResetRotation() {
    ApplyRotation(glm::vec3(0.f));
    latestRotation_ = glm::vec3(0.f);
    _currentRotation = glm::vec3(0.f);
    RotateAction.Raise(0.f);
}

// --- Loading

void GridObject::InitializeOnGrid(Tile& tile, float rotation) {
    platform::Handle<Tile> target(&tile);
    StartRoutine(platform::Routine()
                     .Step([this, rotation] {
                         _currentRotation.y = rotation;
                         ApplyRotation(_currentRotation);
                         return platform::Wait::Seconds(kLoadDelay);
                     })
                     .Step([this, target, rotation] {
                         Tile* t = target.Get();
                         if (!t) return platform::Wait::None();
                         currentTile_ = target;
                         GridManager* grid = CurrentGrid();
                         if (platform::Transform* parent = grid ? grid->ObjectsParent() : nullptr) {
                             GetSceneObject().SetParent(&parent->Owner());
                         }
                         const glm::vec3 position = PlacedPositionOn(*t);
                         GetTransform().SetPosition(position);
                         // Gives the restored piece a place to fly back to, as a completed MoveTo
                         // would.
                         LatestPosition = position;
                         latestRotation_ = _currentRotation;
                         RotateAction.Raise(rotation);
                         return platform::Wait::Frame();
                     })
                     .WaitFrame()
                     .Then([this, target] {
                         if (!target.Get()) return;
                         // Registration comes before OnInitialise, so the subclass hook runs with
                         // the piece already handed to the grid, while IsInitialized is still
                         // unset.
                         if (GridManager* grid = CurrentGrid()) grid->RegisterObject(this);
                         OnInitialise();
                         IsInitialized = true;
                         SetState(Agrimo::State::Placed);
                     }));
}

}  // namespace Agrimo
