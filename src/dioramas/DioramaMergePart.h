// A land piece that a diorama group places between its cells so that the group reads as one piece of land:
// a bridge between two neighbouring cells of different members, or a filler in the middle of a 2 x 2 block.
// Spawned from and released to the object pool by its group; it is released as soon as one of the dioramas
// it joins leaves the group.
#pragma once

#include "grid/GridManager.h"
#include "platform/core/Handle.h"
#include "platform/pool/Poolable.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

class Diorama;

namespace Agrimo {

class GroundAnimation;

class DioramaMergePart : public platform::Poolable {
public:
    using Tile = GridManager::Tile;

    // --- Authored
    platform::Handle<Agrimo::GroundAnimation> groundAnimation;
    glm::vec3 offset{0.f};  // added to every computed position

    Agrimo::GroundAnimation* GetGroundAnimation() const { return groundAnimation.Get(); }
    // The dioramas this piece joins, in the order they were added.
    const std::vector<platform::Handle<Diorama>>& ConnectedDioramas() const { return _connectedDioramas; }
    bool IsConnectedTo(const Diorama* diorama) const;

    // Bridge at the midpoint of the two tile centres; turned 90 degrees about y when the tiles are neighbours
    // along x (the template is authored for a gap along z).
    void Place(Tile& tile1, Tile& tile2);
    // Filler at position, unrotated, joining the distinct dioramas of the tiles.
    void Place(const std::vector<Tile*>& adjacentTiles, const glm::vec3& position);

protected:
    void OnRelease() override;

private:
    friend class GroupLandPieces;

    void Connect(Diorama* diorama);

    std::vector<platform::Handle<Diorama>> _connectedDioramas;
    std::size_t groupSlot_ = 0;  // its place in its group's list of pieces (checked against the list)
};

}  // namespace Agrimo
