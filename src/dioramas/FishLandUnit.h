// One cell of a fish land: draws the banks of its cell from its fish neighbours on the grid. Where a side
// touches fish land the water runs on and no bank is drawn; an open side gets a bank that ends in a corner
// where the next side is open too, or runs on straight (an extension) to meet the neighbour's bank.
// Sides in grid terms: 0 top (x, y + 1), 1 right (x + 1, y), 2 bottom (x, y - 1), 3 left (x - 1, y).
#pragma once

#include "grid/GridManager.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace platform {
class MeshRenderer;
class SceneObject;
}  // namespace platform

namespace Agrimo {

class GridObjectUnit;

class FishLandUnit : public platform::Component {
public:
    using Tile = GridManager::Tile;
    using Objects2 = std::array<platform::Handle<platform::SceneObject>, 2>;
    using Objects4 = std::array<platform::Handle<platform::SceneObject>, 4>;

    enum Side { Top = 0, Right = 1, Bottom = 2, Left = 3 };

    // --- Authored
    platform::Handle<GridObjectUnit> unit;  // the cell of the diorama this unit draws
    platform::Handle<platform::MeshRenderer> waterMesh;
    Objects4 normalBorders;    // the straight bank of each side, in side order
    Objects4 cornerBorders;    // 0 top-right, 1 bottom-right, 2 bottom-left, 3 top-left
    Objects2 addedTopBorders;  // 0 at the right end, 1 at the left end
    Objects2 addedRightBorders;  // 0 at the top end, 1 at the bottom end
    Objects2 addedBotBorders;    // 0 at the right end, 1 at the left end
    Objects2 addedLeftBorders;   // 0 at the top end, 1 at the bottom end

    platform::MeshRenderer* WaterMesh() const { return waterMesh.Get(); }
    // Smallest / largest world z of the water's bounds (0 without water).
    float MinBoundZ() const;
    float MaxBoundZ() const;
    // Whether side i had a fish neighbour at the last rebuild.
    bool TileActivated(int side) const { return _tileActivated[static_cast<std::size_t>(side)]; }
    std::size_t AdjacentFishTileCount() const { return _adjacentFishTile.size(); }

    // Lifted: forgets its neighbours.
    void OnBeginDrag();
    // Put down, or the group changed: rebuilds the banks one frame later.
    void OnEndDrag();
    void UpdateVisualAction();
    // The diorama turned to `rotation` degrees about y: the cell turns back by as much, so its sides stay on
    // the same grid sides.
    void OnRotate(float rotation);

protected:
    void OnCreate() override;

private:
    void StartBorderRoutine();
    void RebuildBorders();
    void GetAdjacentFishTile();
    void UpdateBorders();
    void UpdateCorners();
    void ResetAll();
    GridManager* Grid();

    std::array<bool, 4> _tileActivated{};
    glm::vec3 _currentRotation{0.f};
    std::vector<platform::Handle<Tile>> _adjacentFishTile;
    platform::Handle<GridManager> _gridManager;
};

}  // namespace Agrimo
