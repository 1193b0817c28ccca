// The land pieces that make a diorama group look like one piece of land: a bridge between every two
// neighbouring cells of different members and a filler over every 2 x 2 square of the group's cells. Keeps
// them in spawn order, by coarse world cell (for the near-point test of the filler pass) and in each joined
// diorama's own list, so placing, releasing and handing them to another group touch no index tables.
#pragma once

#include "grid/GridManager.h"
#include "platform/core/Handle.h"
#include "platform/core/Template.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Diorama;

namespace Agrimo {

class DioramaGroup;
class DioramaMergePart;
class GridObjectUnit;
class GroundAnimation;

class GroupLandPieces {
public:
    using Tile = GridManager::Tile;

    explicit GroupLandPieces(DioramaGroup& group) : group_(group) {}

    // The pieces in spawn order.
    std::vector<DioramaMergePart*> All() const;
    // Entries of the spawn list, empty ones included: pieces placed later come after this mark.
    std::size_t Mark() const { return parts_.size(); }

    // The bridges between the diorama and its neighbours in the group. With `keepBridges`, a bridge already
    // in place (brought by an adopted group) is not placed again.
    void AddBridges(Diorama& diorama, bool keepBridges = false);
    // Every piece that joins the diorama goes back to the pool.
    void RemoveAround(Diorama& diorama);
    // Fillers for every 2 x 2 square of the members whose cells belong to more than one of them.
    void FillHoles(const std::vector<Diorama*>& members);
    // The same for the squares a newcomer takes part in; every other square has its filler already.
    void FillHolesAround(const Diorama& diorama);
    // Takes over every piece of another group whose members all move to this one: they still join the same
    // cells.
    void Adopt(GroupLandPieces& other);
    // The pieces joining any of these dioramas (by handle identity).
    std::vector<DioramaMergePart*> Joining(const std::unordered_set<const void*>& dioramas) const;
    void Release(const std::vector<DioramaMergePart*>& parts);
    void ReleaseAll();

    // Every piece's ground follows these values (the group's fill and z range); with `from`, only the
    // pieces placed after that mark.
    void FollowValues(const std::shared_ptr<const platform::MaterialPropertyBlock>& values, std::size_t from = 0);

private:
    struct Entry {
        platform::Handle<DioramaMergePart> part;
        platform::Handle<GroundAnimation> ground;  // kept beside it: the fill reaches every ground each frame
        std::int64_t cell = 0;
    };

    bool HasBridge(const Diorama& diorama, const Tile& from, const Tile& to) const;
    // A filler over the square whose lowest corner is `corner`, unless one is there already; false when the
    // template makes no merge part (the pass stops).
    bool PlaceFiller(const GridObjectUnit& corner, const platform::TemplateRef& tmpl, const std::vector<Tile*>& tiles);
    static bool AreTilesFromDifferentDiorama(const std::vector<Tile*>& tiles);
    void Add(DioramaMergePart& part);
    bool HasPartNear(const glm::vec3& point) const;
    std::size_t SlotOf(const DioramaMergePart& part) const;
    void ReleaseOne(DioramaMergePart& part);
    void Compact();

    DioramaGroup& group_;
    std::vector<Entry> parts_;  // each piece keeps its place in the list; entries of released ones are empty
    // One node a piece: nearly every cell holds one piece, and a list per cell would cost a second block.
    std::unordered_multimap<std::int64_t, platform::Handle<DioramaMergePart>> byCell_;
    std::size_t count_ = 0;
};

}  // namespace Agrimo
