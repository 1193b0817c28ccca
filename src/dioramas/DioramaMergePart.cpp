/*
 * Positions a part among neighbouring tiles and remembers the dioramas it joins. One Place
 * overload centres it between two tiles and turns it to fit their gap, the other takes a given
 * position among several tiles. Both only add to the connected list, so a reused part needs its
 * release first, which empties that list.
 */
#include "dioramas/DioramaMergePart.h"

#include "dioramas/Diorama.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"

#include <algorithm>

namespace Agrimo {

namespace {
glm::vec3 WorldCenter(const GridManager::Tile& tile) { return tile.GetTransform().Position() + tile.GetTileCenter(); }

Diorama* DioramaOn(const GridManager::Tile& tile) { return dynamic_cast<Diorama*>(tile.GridObject()); }
}  // namespace

bool DioramaMergePart::IsConnectedTo(const Diorama* diorama) const {
    return std::any_of(_connectedDioramas.begin(), _connectedDioramas.end(),
                       [diorama](const platform::Handle<Diorama>& d) { return d.Get() == diorama; });
}

void DioramaMergePart::Connect(Diorama* diorama) { _connectedDioramas.emplace_back(diorama); }

void DioramaMergePart::Place(Tile& tile1, Tile& tile2) {
    const glm::vec3 c1 = WorldCenter(tile1);
    const glm::vec3 c2 = WorldCenter(tile2);
    // The template is authored for a gap between cells one behind the other along z.
    const glm::quat rotation =
        c2.x != c1.x ? platform::EulerToQuat(glm::vec3(0.f, 90.f, 0.f)) : glm::quat(1.f, 0.f, 0.f, 0.f);
    // Halfway between both centres, then shifted by offset: centres at x 2 and 4 give x 3, with
    // the quarter turn because x differs.
    GetTransform().SetPositionAndRotation(c1 + (c2 - c1) * 0.5f + offset, rotation);
    Connect(DioramaOn(tile1));
    Connect(DioramaOn(tile2));
}

void DioramaMergePart::Place(const std::vector<Tile*>& adjacentTiles, const glm::vec3& position) {
    GetTransform().SetPositionAndRotation(position + offset, glm::quat(1.f, 0.f, 0.f, 0.f));
    for (Tile* tile : adjacentTiles) {
        Diorama* d = tile ? DioramaOn(*tile) : nullptr;
        // A diorama covering several of the tiles is listed once.
        if (!IsConnectedTo(d)) Connect(d);
    }
}

void DioramaMergePart::OnRelease() {
    platform::Poolable::OnRelease();
    _connectedDioramas.clear();
}

}  // namespace Agrimo
