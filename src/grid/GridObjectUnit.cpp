/*
 * Tracks two tiles for one unit: the one it occupies and the one whose marker it shows. Lifting
 * the unit frees its occupied tile, dragging moves only the marker, and dropping turns the hovered
 * tile into the occupied one. Tile lookups go through one downward ray cast, and both setters undo
 * the old tile before touching the new one.
 */
#include "grid/GridObjectUnit.h"

#include "core/Layer.h"
#include "grid/GridObject.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace Agrimo {

namespace {
constexpr float kHoverRayLift = 1.f;
constexpr float kHoverRayLength = 10.f;
}  // namespace

void GridObjectUnit::OnCreate() {
    _collider = platform::Handle<platform::BoxCollider>(GetSceneObject().GetComponent<platform::BoxCollider>());
}

glm::vec3 GridObjectUnit::GetUnitCenter() const {
    const auto* collider = _collider.Get();
    if (!collider) return glm::vec3(0.f);
    return collider->WorldBounds().Center() - GetTransform().Position();
}

GridObjectUnit::Tile* GridObjectUnit::CastHoverRay() const {
    const auto* collider = _collider.Get();
    // Without a collider the ray starts from the pivot. With a centre at y 0.5 it starts at 1.5
    // and reaches down to -8.5.
    const glm::vec3 centre = collider ? collider->WorldBounds().Center() : GetTransform().Position();
    const platform::Ray ray(centre + glm::vec3(0.f, kHoverRayLift, 0.f), glm::vec3(0.f, -1.f, 0.f));
    const auto& physics = GetEngine().GetService<platform::Physics>();
    const auto hit = physics.Raycast(ray, kHoverRayLength, Layer::TileMask() | Layer::SlotMask());
    if (!hit) return nullptr;
    auto* object = hit->object.Get();
    return object ? object->GetComponent<Tile>() : nullptr;
}

void GridObjectUnit::SetCurrentTile(Tile* tile) {
    if (tile == _currentTile.Get()) return;
    if (auto* old = _currentTile.Get()) old->SetGridObject(nullptr);
    if (tile) tile->SetGridObject(parent_);
    _currentTile = platform::Handle<Tile>(tile);
}

void GridObjectUnit::SetHoveredTile(Tile* tile) {
    // Hiding comes first: if old and new are the same tile, the reverse order would leave its
    // marker off.
    const GridObject* parent = parent_.Get();
    if (auto* old = _hoveredTile.Get()) old->Hover(false, parent);
    _hoveredTile = platform::Handle<Tile>(tile);
    if (tile) tile->Hover(true, parent);
}

void GridObjectUnit::OnBeginDrag() { SetCurrentTile(nullptr); }

void GridObjectUnit::OnDrag() {
    // A miss keeps the last hovered tile, so the marker stays there while the finger is off the
    // grid.
    if (Tile* tile = CastHoverRay()) SetHoveredTile(tile);
}

bool GridObjectUnit::CheckPosition() {
    Tile* tile = CastHoverRay();
    if (!tile || !tile->IsAvailable(parent_.Get())) return false;
    SetHoveredTile(tile);
    return true;
}

void GridObjectUnit::OnEndDrag() {
    CheckPosition();
    if (Tile* hovered = _hoveredTile.Get()) {
        SetCurrentTile(hovered);
        SetHoveredTile(nullptr);
    }
}

void GridObjectUnit::InitOnGrid(platform::Handle<GridObject> parent) {
    // The parent is set first because both the availability test and the occupant written to the
    // tile use it.
    parent_ = std::move(parent);
    Tile* tile = CastHoverRay();
    if (tile && tile->IsAvailable(parent_.Get())) SetCurrentTile(tile);
}

void GridObjectUnit::Clear() {
    SetCurrentTile(nullptr);
    SetHoveredTile(nullptr);
}

}  // namespace Agrimo
