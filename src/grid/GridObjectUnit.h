// One cell-sized part of a grid object: finds the tile below it with a short downward ray, occupies it when
// the piece is placed and shows that tile's hover marker while the piece moves.
#pragma once

#include "grid/GridManager.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/vec3.hpp>

namespace platform {
class BoxCollider;
}

namespace Agrimo {

class GridObject;

class GridObjectUnit : public platform::Component {
public:
    using Tile = GridManager::Tile;

    // The tile this unit occupies. Setting it keeps the tile's occupant in step: the old tile is cleared and
    // the new one names Parent; the same tile again does nothing.
    Tile* CurrentTile() const { return _currentTile.Get(); }
    Tile* HoveredTile() const { return _hoveredTile.Get(); }
    GridObject* Parent() const { return parent_.Get(); }
    void SetParent(platform::Handle<GridObject> parent) { parent_ = std::move(parent); }

    // Centre of the collider's world bounds as an offset from the unit's pivot.
    glm::vec3 GetUnitCenter() const;
    void OnBeginDrag();
    void OnDrag();
    // True when the tile straight below is free for Parent; it then becomes the hovered tile.
    bool CheckPosition();
    // The tile straight below, free or not (nullptr off the grid).
    Tile* TileBelow() const { return CastHoverRay(); }
    void OnEndDrag();
    void InitOnGrid(platform::Handle<GridObject> parent);
    void Clear();

protected:
    void OnCreate() override;

private:
    void SetCurrentTile(Tile* tile);
    // Hides the old marker, stores the value, shows the new marker (also when unchanged).
    void SetHoveredTile(Tile* tile);
    // The tile hit by a ray from the collider centre raised by 1, straight down, at most 10 units, against
    // the layers "Tile" and "Slot"; nullptr when it misses or hits something that is not a tile.
    Tile* CastHoverRay() const;

    platform::Handle<platform::BoxCollider> _collider;
    platform::Handle<Tile> _currentTile;
    platform::Handle<Tile> _hoveredTile;
    platform::Handle<GridObject> parent_;
};

}  // namespace Agrimo
