/*
 * Spawns, indexes and releases the bridges and fillers of one diorama group. A live piece is
 * recorded in parts_, in byCell_ under a key made from its placed point, and in the groupParts_ of
 * each diorama it joins; Add writes all three and ReleaseOne undoes them, so they must change
 * together. Bridges come from AddBridges, fillers from FillHoles or FillHolesAround by way of
 * PlaceFiller. A single release leaves an empty slot in parts_ until Compact runs, so loops over
 * the list have to test the handle.
 */
#include "dioramas/GroupLandPieces.h"

#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroup.h"
#include "dioramas/DioramaMergePart.h"
#include "dioramas/GroundAnimation.h"
#include "grid/GridObjectUnit.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/pool/ObjectPool.h"

#include <algorithm>
#include <cmath>

namespace Agrimo {

namespace {
constexpr float kFillerOffset = 0.65f;     // half the cell spacing: the corner shared by a 2 x 2 block
constexpr float kFilledDistance = 0.3f;    // a piece this close to a filler point fills it already
// A list of this many slots or fewer is not compacted, however many of them are empty.
constexpr std::size_t kCompactMin = 16;
constexpr std::size_t kPartsPerDiorama = 4;  // a one-cell piece inside a block: two bridges, two fillers

// Packs the x cell into the upper 32 bits and the z cell into the lower; y is ignored. A point at
// x 0.65, z -0.1 falls in cell (2, -1), since floor rounds downwards. The mask stops a negative z
// from flipping the bits that hold x.
std::int64_t CellKey(const glm::vec3& p) {
    const auto cx = static_cast<std::int64_t>(std::floor(p.x / kFilledDistance));
    const auto cz = static_cast<std::int64_t>(std::floor(p.z / kFilledDistance));
    return (cx << 32) ^ (cz & 0xffffffffLL);
}

// The point a piece was placed for: its position without the authored lift, so that the nearness tests do
// not depend on how high the template sits.
glm::vec3 PlacedPoint(const DioramaMergePart& part) { return part.GetTransform().Position() - part.offset; }
}  // namespace

std::vector<DioramaMergePart*> GroupLandPieces::All() const {
    std::vector<DioramaMergePart*> out;
    out.reserve(count_);
    for (const Entry& e : parts_) {
        if (DioramaMergePart* p = e.part.Get()) out.push_back(p);
    }
    return out;
}

// The piece must have been placed first: its position gives the cell key and its connected
// dioramas decide whose lists it enters.
void GroupLandPieces::Add(DioramaMergePart& part) {
    platform::Handle<DioramaMergePart> h(&part);
    const std::int64_t cell = CellKey(PlacedPoint(part));
    // The index the entry gets from the push_back below, so it is read before the list grows.
    part.groupSlot_ = parts_.size();
    GroundAnimation* ground = part.GetGroundAnimation();
    if (ground) ground->FollowGroupValues(group_.GroundValues());
    parts_.push_back(Entry{h, platform::Handle<GroundAnimation>(ground), cell});
    byCell_.emplace(cell, h);
    for (const auto& d : part.ConnectedDioramas()) {
        Diorama* joined = d.Get();
        if (!joined) continue;
        auto& list = joined->groupParts_;
        if (list.empty()) list.reserve(kPartsPerDiorama);
        if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
    }
    ++count_;
}

// Closes the gaps and keeps the order. Slots A, empty, C become A, C, and C's groupSlot_ goes from
// 2 to 1; without that rewrite SlotOf would no longer find it.
void GroupLandPieces::Compact() {
    std::vector<Entry> live;
    live.reserve(count_);
    for (auto& e : parts_) {
        DioramaMergePart* p = e.part.Get();
        if (!p) continue;
        p->groupSlot_ = live.size();
        live.push_back(std::move(e));
    }
    parts_ = std::move(live);
}

void GroupLandPieces::ReleaseOne(DioramaMergePart& part) {
    const std::size_t slot = SlotOf(part);
    // Not in this group's list, for instance because it was released before: nothing to undo.
    if (slot == parts_.size()) return;
    platform::Handle<DioramaMergePart> h(&part);
    Entry& entry = parts_[slot];
    auto erase = [&h](std::vector<platform::Handle<DioramaMergePart>>& list) {
        list.erase(std::remove(list.begin(), list.end(), h), list.end());
    };
    // Several pieces can share a cell, so the handle picks the right one. The loop must stop after
    // the erase, which invalidates the iterator.
    for (auto [cell, end] = byCell_.equal_range(entry.cell); cell != end; ++cell) {
        if (cell->second == h) {
            byCell_.erase(cell);
            break;
        }
    }
    for (const auto& d : part.ConnectedDioramas()) {
        if (Diorama* joined = d.Get()) erase(joined->groupParts_);
    }
    // The slot is emptied, not erased, so the pieces behind it keep their slot numbers.
    entry.part.Reset();
    entry.ground.Reset();
    --count_;
    group_.GetEngine().GetService<platform::ObjectPool>().Release(part.GetSceneObject());
    // Runs once more than half the slots are empty: with 17 slots, 8 live pieces trigger it and 9
    // do not. It comes last because it replaces the list that entry refers to.
    if (parts_.size() > kCompactMin && count_ * 2 < parts_.size()) Compact();
}

void GroupLandPieces::Adopt(GroupLandPieces& old) {
    if (&old == this) return;
    std::vector<platform::SceneObject*> objects;
    objects.reserve(old.count_);
    for (const Entry& e : old.parts_) {
        if (DioramaMergePart* p = e.part.Get()) objects.push_back(&p->GetSceneObject());
    }
    // All pieces go under this group's object in one call, in the old list's order.
    group_.GetSceneObject().AppendChildren(objects);
    // Each piece takes its place at the end of this group's list and its ground follows this group's values;
    // the cell index is spliced over node by node (no allocation).
    parts_.reserve(parts_.size() + old.count_);
    for (Entry& e : old.parts_) {
        DioramaMergePart* p = e.part.Get();
        if (!p) continue;
        // With 5 slots already here, the first adopted piece gets slot 5. Empty slots of the old
        // list are dropped on the way.
        p->groupSlot_ = parts_.size();
        if (GroundAnimation* ground = e.ground.Get()) ground->FollowGroupValues(group_.GroundValues());
        parts_.push_back(std::move(e));
        ++count_;
    }
    // The keys are built from positions, not from slots or the group, so they need no change.
    byCell_.merge(old.byCell_);  // the dioramas' own lists of pieces stay as they are
    old.parts_.clear();
    old.byCell_.clear();
    old.count_ = 0;
}

bool GroupLandPieces::HasBridge(const Diorama& diorama, const Tile& from, const Tile& to) const {
    if (diorama.groupParts_.empty()) return false;
    const glm::vec3 a = from.GetTransform().Position() + from.GetTileCenter();
    const glm::vec3 b = to.GetTransform().Position() + to.GetTileCenter();
    // The same midpoint that Place uses for a bridge: centres at x 0 and 1.3 give 0.65. Only this
    // diorama's own pieces are searched, which is enough because a bridge is listed with both
    // dioramas it joins.
    const glm::vec3 middle = a + (b - a) * 0.5f;
    for (const auto& h : diorama.groupParts_) {
        const DioramaMergePart* p = h.Get();
        if (p && glm::length(PlacedPoint(*p) - middle) < kFilledDistance) return true;
    }
    return false;
}

void GroupLandPieces::ReleaseAll() {
    // Called once per member while a grid is cleared: clearing an empty table still wipes all its buckets.
    if (parts_.empty() && count_ == 0) return;
    auto& pool = group_.GetEngine().GetService<platform::ObjectPool>();
    // Newest first: each is then the last of this group's children when the pool takes it.
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        DioramaMergePart* p = it->part.Get();
        if (!p) continue;
        for (const auto& d : p->ConnectedDioramas()) {
            // The whole list is dropped without a search, as every piece of the group is going.
            if (Diorama* joined = d.Get()) joined->groupParts_.clear();
        }
        pool.Release(p->GetSceneObject());
    }
    // The loop bypasses ReleaseOne, so list, index and count are reset here together.
    parts_.clear();
    byCell_.clear();
    count_ = 0;
}

void GroupLandPieces::Release(const std::vector<DioramaMergePart*>& parts) {
    // Moved behind this group's other children first (in spawn order), then released from the end.
    std::vector<platform::SceneObject*> objects;
    // Handles rather than pointers, so a piece that goes away during the pass is skipped.
    std::vector<platform::Handle<DioramaMergePart>> handles;
    objects.reserve(parts.size());
    handles.reserve(parts.size());
    for (DioramaMergePart* p : parts) {
        if (!p) continue;
        // Only children of this group's object are moved; a piece parented elsewhere is still
        // handed to ReleaseOne.
        if (p->GetSceneObject().Parent() == &group_.GetSceneObject()) objects.push_back(&p->GetSceneObject());
        handles.emplace_back(p);
    }
    group_.GetSceneObject().AppendChildren(objects);
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
        if (DioramaMergePart* p = it->Get()) ReleaseOne(*p);
    }
}

// Looks at each cell of the diorama and bridges it to adjacent cells of other members. The diorama
// must already stand on its tiles, and its neighbours must already report this group, or they are
// passed over.
void GroupLandPieces::AddBridges(Diorama& diorama, bool keepBridges) {
    GridManager* grid = group_.Grid();
    const DioramaDataRef& data = diorama.LandData();
    const platform::TemplateRef tmpl = data ? data->MergeLandPrefab() : nullptr;
    if (!grid || !tmpl) return;
    auto& pool = group_.GetEngine().GetService<platform::ObjectPool>();
    for (const auto& unit : diorama.Units()) {
        const GridObjectUnit* u = unit.Get();
        Tile* tile = u ? u->CurrentTile() : nullptr;
        if (!tile) continue;
        for (Tile* neighbour : grid->GetAdjacentTiles(*tile)) {
            GridObject* other = neighbour->GridObject();
            if (!other || other == &diorama || other->Group() != &group_) continue;
            // With keepBridges false nothing looks for an existing bridge, so a caller has to
            // release the old ones first or they are doubled.
            if (keepBridges && HasBridge(diorama, *tile, *neighbour)) continue;
            platform::SceneObject& spawned =
                pool.Spawn(tmpl, group_.GetTransform().Position(), glm::quat(1.f, 0.f, 0.f, 0.f), &group_.GetSceneObject());
            auto* part = spawned.GetComponent<DioramaMergePart>();
            if (!part) {
                // The template carries no merge part, and each further spawn would use the same
                // template, so the whole pass ends.
                pool.Release(spawned);
                return;
            }
            // Moves the piece from the group's position, where it was spawned, to its midpoint and
            // connects both dioramas; Add relies on both.
            part->Place(*tile, *neighbour);
            Add(*part);
        }
    }
}

void GroupLandPieces::RemoveAround(Diorama& diorama) {
    if (diorama.groupParts_.empty()) return;
    std::vector<DioramaMergePart*> parts;  // copied: releasing edits the list
    // A handle may yield null here; Release skips those.
    for (const auto& h : diorama.groupParts_) parts.push_back(h.Get());
    Release(parts);
}

// Compares occupants by address: A, A, A, B gives true at the fourth tile, four times A gives
// false. Tiles without an occupant are skipped until the first object is found; after that they
// count as different.
bool GroupLandPieces::AreTilesFromDifferentDiorama(const std::vector<Tile*>& tiles) {
    const GridObject* first = nullptr;
    for (const Tile* t : tiles) {
        const GridObject* o = t ? t->GridObject() : nullptr;
        if (!first) {
            first = o;
        } else if (o != first) {
            return true;
        }
    }
    return false;
}

bool GroupLandPieces::HasPartNear(const glm::vec3& point) const {
    const auto cx = static_cast<std::int64_t>(std::floor(point.x / kFilledDistance));
    const auto cz = static_cast<std::int64_t>(std::floor(point.z / kFilledDistance));
    // Cells are as wide as the search distance, so a piece in reach is at most one cell away on
    // each axis. A point at x 0.59 is in cell 1 and a piece at 0.61 in cell 2, though only 0.02
    // apart.
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
            // Must build the key exactly as CellKey does, or the lookup misses.
            const auto [first, end] = byCell_.equal_range(((cx + dx) << 32) ^ ((cz + dz) & 0xffffffffLL));
            for (auto it = first; it != end; ++it) {
                const DioramaMergePart* p = it->second.Get();
                // Sharing or adjoining a cell only makes a candidate; the real distance, height
                // included, decides.
                if (p && glm::length(PlacedPoint(*p) - point) < kFilledDistance) return true;
            }
        }
    }
    return false;
}

void GroupLandPieces::FillHoles(const std::vector<Diorama*>& members) {
    // A filler joins different dioramas, so a group of one has no hole to fill.
    if (group_.MemberCount() < 2) return;
    GridManager* grid = group_.Grid();
    if (!grid) return;
    std::vector<Tile*> tiles;
    for (Diorama* d : members) {
        const DioramaDataRef& data = d->LandData();
        const platform::TemplateRef tmpl = data ? data->MergeLandPrefab() : nullptr;
        if (!tmpl) continue;
        for (const auto& unit : d->Units()) {
            const GridObjectUnit* u = unit.Get();
            Tile* tile = u ? u->CurrentTile() : nullptr;
            // The tile is taken as the square's lowest corner. The call leaves the square's tiles
            // in the shared vector, which the next test and PlaceFiller read.
            if (!tile || !grid->CanHaveASquare(&group_, *tile, tiles)) continue;
            // A square wholly inside one piece needs no filler; the pass goes on with the next unit.
            if (!AreTilesFromDifferentDiorama(tiles)) continue;
            // False means the template has no merge part; the pass then stops for all remaining
            // members too.
            if (!PlaceFiller(*u, tmpl, tiles)) return;
        }
    }
}

void GroupLandPieces::FillHolesAround(const Diorama& diorama) {
    if (group_.MemberCount() < 2) return;
    GridManager* grid = group_.Grid();
    if (!grid) return;
    std::vector<Tile*> tiles;
    // The squares the newcomer takes part in: those whose lowest corner is one of its cells or lies one cell
    // below, to the left, or both. Every other square of the group has its filler already.
    for (const auto& unit : diorama.Units()) {
        const GridObjectUnit* u = unit.Get();
        Tile* own = u ? u->CurrentTile() : nullptr;
        if (!own) continue;
        // For a cell at (5, 5) the corners tried are (4, 4), (4, 5), (5, 4) and (5, 5).
        // Neighbouring cells of one diorama try some corners twice; HasPartNear then prevents a
        // second filler.
        for (const glm::ivec2 step : {glm::ivec2(-1, -1), glm::ivec2(-1, 0), glm::ivec2(0, -1), glm::ivec2(0, 0)}) {
            Tile* corner = grid->TileAt(own->X() + step.x, own->Y() + step.y);
            auto* owner = corner ? dynamic_cast<Diorama*>(corner->GridObject()) : nullptr;
            if (!owner || owner->Group() != &group_) continue;
            // The template comes from the corner's owner, not from the newcomer, as in FillHoles,
            // so a hole gets the same kind of filler by either route.
            const DioramaDataRef& data = owner->LandData();
            const platform::TemplateRef tmpl = data ? data->MergeLandPrefab() : nullptr;
            if (!tmpl || !grid->CanHaveASquare(&group_, *corner, tiles) || !AreTilesFromDifferentDiorama(tiles)) continue;
            const GridObjectUnit* cornerUnit = nullptr;
            // PlaceFiller measures from a unit, so the owner's unit standing on the corner tile
            // has to be found.
            for (const auto& h : owner->Units()) {
                if (const GridObjectUnit* cu = h.Get(); cu && cu->CurrentTile() == corner) cornerUnit = cu;
            }
            if (!cornerUnit) continue;
            if (!PlaceFiller(*cornerUnit, tmpl, tiles)) return;
        }
    }
}

// Returns true also when the point is filled already; false is kept for a template without a merge
// part, which tells the callers to give up.
bool GroupLandPieces::PlaceFiller(const GridObjectUnit& corner, const platform::TemplateRef& tmpl,
                               const std::vector<Tile*>& tiles) {
    // A corner cell centred at x 2.6, z 1.3 puts the filler at x 3.25, z 1.95, where the four
    // cells meet.
    glm::vec3 p = corner.GetTransform().Position() + corner.GetUnitCenter() + glm::vec3(kFillerOffset, 0.f, kFillerOffset);
    // Flattened so that the nearness test compares ground points; the authored lift is added by
    // Place.
    p.y = 0.f;
    if (HasPartNear(p)) return true;
    auto& pool = group_.GetEngine().GetService<platform::ObjectPool>();
    platform::SceneObject& spawned = pool.Spawn(tmpl, p, glm::quat(1.f, 0.f, 0.f, 0.f), &group_.GetSceneObject());
    auto* part = spawned.GetComponent<DioramaMergePart>();
    if (!part) {
        pool.Release(spawned);
        return false;
    }
    part->Place(tiles, p);
    Add(*part);
    return true;
}

// groupSlot_ alone proves nothing, as it may be left from another list, so the slot must also hold
// this very piece. The list's size stands for not found.
std::size_t GroupLandPieces::SlotOf(const DioramaMergePart& part) const {
    const std::size_t slot = part.groupSlot_;
    return slot < parts_.size() && parts_[slot].part.Get() == &part ? slot : parts_.size();
}

// A piece is taken once even if several of its dioramas are in the set. The set has to hold the
// same identities that the handles report.
std::vector<DioramaMergePart*> GroupLandPieces::Joining(const std::unordered_set<const void*>& dioramas) const {
    std::vector<DioramaMergePart*> parts;
    for (const Entry& e : parts_) {
        DioramaMergePart* p = e.part.Get();
        if (!p) continue;
        const auto& joined = p->ConnectedDioramas();
        if (std::any_of(joined.begin(), joined.end(), [&dioramas](const auto& d) { return dioramas.count(d.Identity()); })) {
            parts.push_back(p);
        }
    }
    return parts;
}

// Starts at slot from, so earlier pieces keep what they follow; a start at or past the end does
// nothing. Released slots have an empty ground handle and are skipped.
void GroupLandPieces::FollowValues(const std::shared_ptr<const platform::MaterialPropertyBlock>& values, std::size_t from) {
    for (std::size_t i = from; i < parts_.size(); ++i) {
        if (GroundAnimation* ground = parts_[i].ground.Get()) ground->FollowGroupValues(values);
    }
}

}  // namespace Agrimo
