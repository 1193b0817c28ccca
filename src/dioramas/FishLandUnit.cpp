/*
 * Decides which banks one pond cell shows by comparing the grid object on its tile with those on
 * the adjacent tiles. The end of a drag and a visual update both queue a rebuild; one frame later
 * RebuildBorders switches everything off, refills the neighbour list and the side flags, and
 * derives straight banks and corners from those flags. That order matters, because UpdateBorders
 * and UpdateCorners read only the flags that GetAdjacentFishTile has just set.
 */
#include "dioramas/FishLandUnit.h"

#include "core/Farm.h"
#include "grid/GridObject.h"
#include "grid/GridObjectUnit.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/routines/Routine.h"

namespace Agrimo {

namespace {
// An empty handle is ignored, so an authored slot may stay unassigned.
void SetActive(const platform::Handle<platform::SceneObject>& h, bool active) {
    if (platform::SceneObject* o = h.Get()) o->SetActive(active);
}
}  // namespace

void FishLandUnit::OnCreate() {
    _currentRotation = GetTransform().LocalEulerAngles();
    Farm* farm = Farm::Current();
    _gridManager = platform::Handle<GridManager>(farm ? farm->GetGridManager() : nullptr);
}

// Null while there is no current farm, so callers must check; the lookup is tried again on each
// call until it finds one.
GridManager* FishLandUnit::Grid() {
    // A pooled pond can outlive the farm it was made on.
    if (!_gridManager) {
        Farm* farm = Farm::Current();
        _gridManager = platform::Handle<GridManager>(farm ? farm->GetGridManager() : nullptr);
    }
    return _gridManager.Get();
}

float FishLandUnit::MinBoundZ() const {
    const platform::MeshRenderer* water = waterMesh.Get();
    return water ? water->WorldBounds().min.z : 0.f;
}

float FishLandUnit::MaxBoundZ() const {
    const platform::MeshRenderer* water = waterMesh.Get();
    return water ? water->WorldBounds().max.z : 0.f;
}

// Only the list is emptied; the side flags keep the state of the last rebuild until ResetAll.
void FishLandUnit::OnBeginDrag() { _adjacentFishTile.clear(); }

void FishLandUnit::OnEndDrag() { StartBorderRoutine(); }

void FishLandUnit::UpdateVisualAction() { StartBorderRoutine(); }

void FishLandUnit::OnRotate(float rotation) {
    // Only y changes, x and z keep what OnCreate read. A diorama turned to 90 gives 270 here, and
    // the two add up to a full turn.
    _currentRotation.y = 360.f - rotation;
    GetTransform().SetLocalEulerAngles(_currentRotation);
}

void FishLandUnit::StartBorderRoutine() {
    // Inactive while the pond is carried: the full model shows and nothing needs building.
    if (!IsActiveAndEnabled()) return;
    // One frame later the grid has settled the move that triggered the rebuild.
    StartRoutine(platform::Routine().WaitFrame().Then([self = platform::Handle<FishLandUnit>(this)] {
        // The routine holds a handle, so a unit that is gone after the waited frame is skipped.
        if (auto* me = self.Get()) me->RebuildBorders();
    }));
}

void FishLandUnit::RebuildBorders() {
    ResetAll();
    GetAdjacentFishTile();
    if (_adjacentFishTile.empty()) return;
    UpdateBorders();
    UpdateCorners();
}

void FishLandUnit::ResetAll() {
    _adjacentFishTile.clear();
    for (const auto& h : normalBorders) SetActive(h, false);
    for (const auto& h : cornerBorders) SetActive(h, false);
    for (const auto* row : {&addedTopBorders, &addedRightBorders, &addedBotBorders, &addedLeftBorders}) {
        for (const auto& h : *row) SetActive(h, false);
    }
    // GetAdjacentFishTile only ever sets flags to true, so without this a neighbour that left
    // would still count.
    _tileActivated.fill(false);
}

void FishLandUnit::GetAdjacentFishTile() {
    const GridObjectUnit* cell = unit.Get();
    Tile* tile = cell ? cell->CurrentTile() : nullptr;
    GridManager* grid = Grid();
    if (!tile || !grid) return;
    // Ponds join the neighbouring cells of their own kind.
    const GridObject* self = cell->Parent() ? cell->Parent() : tile->GridObject();
    if (!self) return;
    for (Tile* neighbour : grid->GetAdjacentTiles(*tile)) {
        const GridObject* occupant = neighbour ? neighbour->GridObject() : nullptr;
        // The test is on type, not identity: an adjacent tile held by the same pond counts too, so
        // no bank is drawn between its own cells.
        if (occupant && occupant->Type() == self->Type()) _adjacentFishTile.emplace_back(neighbour);
    }
    for (const auto& h : _adjacentFishTile) {
        const Tile* n = h.Get();
        if (!n) continue;
        // From tile (3, 4), a neighbour at (4, 4) gives dx 1, dy 0 and sets Right. An offset that
        // matches none of the four tests sets no flag.
        const int dx = n->X() - tile->X();
        const int dy = n->Y() - tile->Y();
        if (dx == 0 && dy == 1) _tileActivated[Top] = true;
        if (dx == 1 && dy == 0) _tileActivated[Right] = true;
        if (dx == 0 && dy == -1) _tileActivated[Bottom] = true;
        if (dx == -1 && dy == 0) _tileActivated[Left] = true;
    }
}

void FishLandUnit::UpdateBorders() {
    for (std::size_t i = 0; i < normalBorders.size(); ++i) SetActive(normalBorders[i], !_tileActivated[i]);
}

void FishLandUnit::UpdateCorners() {
    const bool t = _tileActivated[Top];
    const bool r = _tileActivated[Right];
    const bool b = _tileActivated[Bottom];
    const bool l = _tileActivated[Left];
    // With only a right neighbour, the top-right corner stays off and the top bank's right
    // extension shows, while the top-left corner shows because left is open too.
    if (!t) {
        SetActive(cornerBorders[0], !r);
        SetActive(addedTopBorders[0], r);
        SetActive(cornerBorders[3], !l);
        SetActive(addedTopBorders[1], l);
    }
    if (!b) {
        SetActive(cornerBorders[1], !r);
        SetActive(addedBotBorders[0], r);
        SetActive(cornerBorders[2], !l);
        SetActive(addedBotBorders[1], l);
    }
    // No corners here: one needs both of its sides open, so the top and bottom branches have
    // already covered all four.
    if (!r) {
        SetActive(addedRightBorders[0], t);
        SetActive(addedRightBorders[1], b);
    }
    if (!l) {
        SetActive(addedLeftBorders[0], t);
        SetActive(addedLeftBorders[1], b);
    }
}

}  // namespace Agrimo
