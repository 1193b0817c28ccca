// Base of every piece that stands on the tile grid and can be lifted, dragged, turned and put down: the
// press-hold-drag-drop-validate gesture, snapping onto tiles, the validity of a place, rotation, the fall-back
// to the last place (or to the pool), and the routine that puts a saved piece back on its tile. A subclass
// supplies what a tap, the start and end of a drag and the end of loading do.
#pragma once

#include "core/GameCues.h"
#include "core/Types.h"
#include "grid/GridManager.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"
#include "platform/input/PointerHandlers.h"
#include "platform/pool/Poolable.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <limits>
#include <vector>

namespace platform {
class Camera;
}

namespace Agrimo {

class DioramaGroup;
class GridObjectUnit;

class GridObject : public platform::Poolable,
                   public platform::PointerDownHandler,
                   public platform::PointerUpHandler,
                   public platform::PointerExitHandler {
public:
    using Tile = GridManager::Tile;

    static constexpr float HoldMinTime = 0.5f;  // press length that lifts a placed piece
    static constexpr float TapMaxTime = 0.1f;   // longest press that counts as a tap
    // A finger id that stands for the primary pointer, whichever finger it is (the input's FingerRouter).
    static constexpr int PrimaryPointer = -1;

    // --- Authored (set by the piece's template)
    std::vector<platform::Handle<GridObjectUnit>> units;
    platform::Handle<GridObjectUnit> centerUnit;            // its collider centre anchors every placement ray
    platform::Handle<platform::SceneObject> parentOnRotate;  // carries the visible rotation; the root never turns
    Agrimo::Type type = Agrimo::Type::None;

    // Raised by the subclass when a drag starts / a move ends; when the look must be refreshed; and with the
    // new rotation about the vertical axis (degrees) whenever it changes.
    platform::Event<> BeginDragAction;
    platform::Event<> EndDragAction;
    platform::Event<> UpdateVisualAction;
    platform::Event<float> RotateAction;

    const std::vector<platform::Handle<GridObjectUnit>>& Units() const { return units; }
    // Euler degrees at the last completed placement.
    const glm::vec3& LatestRotation() const { return latestRotation_; }
    // The tile below the centre unit at the last placement (the anchor written to the save).
    Tile* CurrentTile() const { return currentTile_.Get(); }
    Agrimo::State State() const { return _state; }
    // Stores a different value and calls OnStateChanged; an equal value does nothing.
    void SetState(Agrimo::State value);
    Agrimo::Type Type() const { return type; }
    DioramaGroup* Group() const { return group_.Get(); }
    bool IsTouching() const { return Touching; }
    float GetHoldTime() const { return HoldTime; }
    bool GetIsInitialized() const { return IsInitialized; }
    const glm::vec3& GetLatestPosition() const { return LatestPosition; }
    // The rotation being edited (Euler degrees), applied to parentOnRotate.
    const glm::vec3& CurrentRotation() const { return _currentRotation; }

    // Puts a saved piece on tile with the given y rotation: after 0.1 s it moves there, two frames later it
    // registers with the grid and OnInitialise runs.
    void InitializeOnGrid(Tile& tile, float rotation);
    // A quarter turn about y; the turn ends with a fresh snap (TryPlace).
    void Rotate();
    void ResetRotation();
    // Forgets the current press (the finger went on to pan the camera).
    void CancelTouch();
    // Validation: on free tiles the piece moves there and registers; otherwise it flies back to its last
    // place, or goes back to the pool when it never had one.
    void EndDrag();
    // Why the piece could not be put down where it is now (None when it can).
    PlaceFault PlaceFaultHere() const;
    virtual void OnTap() = 0;

    void OnPointerDown(const platform::PointerEventData& e) final;
    void OnPointerUp(const platform::PointerEventData& e) final;
    void OnPointerExit(const platform::PointerEventData& e) final;

protected:
    // Pool hooks; an override calls the base first.
    void OnSpawn() override;
    void OnRelease() override;

    virtual void OnBeginDrag() = 0;
    virtual void OnDrag(const glm::vec3& position) = 0;
    virtual void OnEndDrag() = 0;
    virtual void OnInitialise() = 0;
    virtual void OnStateChanged(Agrimo::State /*newState*/) {}
    // Runs the press-hold-drag bookkeeping; an override calls the base first. Without a touch (and without
    // KeepsUpdating) the updates pause until the next press.
    void OnUpdate() override;
    virtual bool KeepsUpdating() const { return false; }

    void SetGroup(platform::Handle<DioramaGroup> group) { group_ = std::move(group); }
    // Sets the touching flag for a piece that is dragged without a press on itself (out of the inventory).
    void SetTouching(bool touching) {
        Touching = touching;
        if (touching) PauseUpdates(false);
    }
    // The finger that carries the piece without a press on it (the one that pulled it out of the bar);
    // PrimaryPointer: the finger of the press in progress.
    void HandFinger(int finger);
    // Where the piece's finger is, and whether it lifted this frame (from the input manager's reading).
    glm::vec2 FingerPosition() const;
    bool FingerReleasedThisFrame() const;

    // True in OnEndDrag when the move that ended put the piece on a new place (not back on its old one).
    bool LandedOnNewPlace() const { return landedOnNewPlace_; }

    bool Touching = false;
    float HoldTime = 0.f;
    bool IsInitialized = false;
    glm::vec3 LatestPosition{-std::numeric_limits<float>::infinity()};

private:
    friend class GridManager;

    void EndTouch();
    void BeginDrag();
    void Drag();
    void TryPlace();
    void MoveTo(const glm::vec3& position, const glm::vec3& rotation, bool registerToGrid);
    // The tile straight below the centre unit (layer "Tile" only), or nullptr.
    Tile* AnchorTile() const;
    glm::vec3 PlacedPositionOn(const Tile& tile) const;
    glm::vec3 CenterOffset() const;
    void ApplyRotation(const glm::vec3& euler);
    GridManager* CurrentGrid() const;

    bool _canBeDragged = false;
    int finger_ = PrimaryPointer;  // the finger of the current press
    bool landedOnNewPlace_ = false;
    glm::vec3 _touchPosition{0.f};
    Agrimo::State _state = Agrimo::State::Inventory;
    glm::vec3 _currentRotation{0.f};
    platform::Handle<platform::Camera> _mainCamera;
    glm::vec3 latestRotation_{0.f};
    platform::Handle<Tile> currentTile_;
    platform::Handle<DioramaGroup> group_;
    platform::Handle<GridManager> registeredOn_;  // the grid whose placed set holds this object
    const glm::vec3 _gridOffset{0.f, 0.5f, 0.f};
    const glm::vec3 _baseOffset{-0.1f, 0.55f, 0.11f};
};

}  // namespace Agrimo
