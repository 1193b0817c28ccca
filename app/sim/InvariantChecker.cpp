/*
 * Compares the game's records with each other and describes the first mismatch in a line of text;
 * nullopt means the check passed. CheckFrame counts its calls and picks either the cheap pair of
 * checks or the whole of Check, which stops at the first failure, so a later fault stays hidden
 * behind an earlier one. Tiles and groups are checked on the current farm's grid and pass when
 * there is none, while money is checked for every farm in the save container. Pieces are compared
 * by address, as GridObject pointers, because that is what tiles name.
 */
#include "sim/InvariantChecker.h"

#include "core/Farm.h"
#include "core/SaveManager.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroup.h"
#include "dioramas/DioramaGroupManager.h"
#include "dioramas/DioramaMergePart.h"
#include "grid/GridManager.h"
#include "grid/GridObjectUnit.h"

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/pool/ObjectPool.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <vector>

namespace Agrimo::Sim {

namespace {

std::string Where(const GridManager::Tile& t) { return fmt::format("({}, {})", t.X(), t.Y()); }

// A group's pieces, sorted and without repeats, for lookups.
std::vector<const GridObject*> SortedPieces(const std::vector<Diorama*>& members) {
    std::vector<const GridObject*> pieces(members.begin(), members.end());
    // Sorting has to come first: unique drops only neighbouring repeats, and IndexOf searches by
    // halves. A list B, A, B becomes A, B.
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    return pieces;
}

// The place of a piece in a sorted list, or the list's size when it is not there.
std::size_t IndexOf(const std::vector<const GridObject*>& pieces, const GridObject* piece) {
    // lower_bound gives the first entry not less than the piece, which may be a different one, so
    // equality is tested too. Callers must compare the result with the size before using it as an
    // index.
    const auto it = std::lower_bound(pieces.begin(), pieces.end(), piece);
    return it != pieces.end() && *it == piece ? static_cast<std::size_t>(it - pieces.begin()) : pieces.size();
}

}  // namespace

// The dead handle count is noted here so that dereferences made before the checker existed are not
// blamed on the run. A fullEvery of 0 or less is raised to 1, which keeps the modulo in CheckFrame
// from dividing by zero.
InvariantChecker::InvariantChecker(platform::Engine& engine, int fullEvery)
    : engine_(engine), deadHandlesAtStart_(platform::DeadHandleDereferences()), fullEvery_(std::max(fullEvery, 1)) {}

std::optional<std::string> InvariantChecker::CheckFrame() {
    ++frames_;
    // The count is raised before the test, so with fullEvery 5 calls 1 to 4 are cheap and calls 5
    // and 10 run everything.
    if (frames_ % fullEvery_ == 0) return Check();
    if (auto e = CheckMoney()) return e;
    return CheckHandles();
}

std::optional<std::string> InvariantChecker::Check() const {
    if (auto e = CheckTiles()) return e;
    if (auto e = CheckGroups()) return e;
    if (auto e = CheckMoney()) return e;
    if (auto e = CheckPool()) return e;
    return CheckHandles();
}

std::optional<std::string> InvariantChecker::CheckTiles() const {
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    if (!grid) return std::nullopt;
    for (int x = 0; x < grid->Columns(); ++x) {
        for (int y = 0; y < grid->Rows(); ++y) {
            GridManager::Tile* tile = grid->TileAt(x, y);
            GridObject* occupant = tile ? tile->GridObject() : nullptr;
            if (!occupant) continue;
            bool named = false;
            // One unit standing on the tile is enough. A piece with units on (2, 3) and (2, 4)
            // passes for both tiles, but a tile (2, 5) that still names it is reported.
            for (const auto& u : occupant->Units()) named = named || (u.Get() && u.Get()->CurrentTile() == tile);
            if (!named) return fmt::format("tile {} names a piece none of whose units stands on it", Where(*tile));
        }
    }
    // Every unit of a placed piece stands on a tile that names that piece, and no tile carries two units.
    std::map<const GridManager::Tile*, const GridObject*> heldBy;
    for (const auto& h : grid->PlacedObjects()) {
        const GridObject* piece = h.Get();
        if (!piece) continue;
        for (const auto& u : piece->Units()) {
            const GridManager::Tile* tile = u.Get() ? u.Get()->CurrentTile() : nullptr;
            // A unit without a tile is passed over, not reported.
            if (!tile) continue;
            if (tile->GridObject() != piece)
                return fmt::format("tile {} is held by two pieces (a unit stands on it, the tile names another)",
                                   Where(*tile));
            const auto [it, fresh] = heldBy.emplace(tile, piece);
            if (!fresh && it->second != piece) return fmt::format("tile {} is held by two pieces", Where(*tile));
        }
    }
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::CheckGroups() const {
    DioramaGroupManager* manager = DioramaGroupManager::Instance();
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    if (!manager || !grid) return std::nullopt;
    for (DioramaGroup* group : manager->Groups()) {
        const std::vector<Diorama*> members = group->Dioramas();
        // An empty group has nothing to check, and the front() calls below need at least one
        // member.
        if (members.empty()) continue;
        const Type kind = members.front()->Type();
        for (const Diorama* d : members) {
            if (d->Type() != kind) return fmt::format("a group of {} holds a piece of {}", TypeName(kind), TypeName(d->Type()));
            if (d->Group() != group) return std::string("a group lists a piece that names another group");
        }
        // Connected: a walk over side-by-side tiles from the first member reaches every member. The members
        // are looked up as the pieces the tiles name, in a sorted list (a lookup only: nothing is visited in
        // its order), and marked once reached.
        const std::vector<const GridObject*> pieces = SortedPieces(members);
        std::vector<bool> reached(pieces.size(), false);
        // Starts at 1 because the first member is marked before the walk begins.
        std::size_t reachedCount = 1;
        reached[IndexOf(pieces, members.front())] = true;
        std::vector<const GridObject*> open{members.front()};
        // The list grows while it is walked, so it is indexed: push_back may move the storage and
        // would invalidate an iterator. Each piece enters once, thanks to its mark, so the loop
        // ends.
        for (std::size_t k = 0; k < open.size(); ++k) {
            for (const auto& u : open[k]->Units()) {
                const GridManager::Tile* tile = u.Get() ? u.Get()->CurrentTile() : nullptr;
                if (!tile) continue;
                for (GridManager::Tile* n : grid->GetAdjacentTiles(*tile)) {
                    const GridObject* next = n ? n->GridObject() : nullptr;
                    // A neighbour with no piece gets the same not-found value as a piece of
                    // another group, so one test skips both. That test must stay ahead of
                    // reached[at], which would otherwise be read past its end.
                    const std::size_t at = next ? IndexOf(pieces, next) : pieces.size();
                    if (at == pieces.size() || reached[at]) continue;
                    reached[at] = true;
                    ++reachedCount;
                    open.push_back(next);
                }
            }
        }
        // Compared with the list without repeats, so a member listed twice does not look like a
        // split. For three pieces in a row the walk counts 3 of 3; with the middle one gone it
        // counts 1 of 2 and reports.
        if (reachedCount != pieces.size())
            return fmt::format("a group of {} with {} pieces is split ({} reached from its first piece)",
                               TypeName(kind), pieces.size(), reachedCount);
        for (const DioramaMergePart* part : group->SpawnedParts()) {
            for (const auto& h : part->ConnectedDioramas()) {
                const Diorama* d = h.Get();
                // A handle that no longer leads to a piece is reported in the same way as a piece
                // from another group.
                if (!d || IndexOf(pieces, d) == pieces.size())
                    return fmt::format("a merge piece of a group of {} joins a piece outside its group", TypeName(kind));
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::CheckMoney() const {
    const auto& farms = Corvel::SaveManager::saveContainer.progression.farmsData;
    for (std::size_t i = 0; i < farms.size(); ++i) {
        if (farms[i].money < 0) return fmt::format("farm {} has negative money {}", i, farms[i].money);
    }
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::CheckPool() const {
    // Without a pool service there is nothing to disagree, so the check passes.
    const auto* pool = engine_.FindService<platform::ObjectPool>();
    const std::size_t bad = pool ? pool->InconsistentCount() : 0;
    if (bad > 0) return fmt::format("{} pooled objects are both in use and released", bad);
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::CheckHandles() const {
    // The difference covers the whole time since construction, not just the last frame.
    const std::uint64_t dead = platform::DeadHandleDereferences() - deadHandlesAtStart_;
    if (dead > 0) return fmt::format("{} dereferences of dead handles", dead);
    return std::nullopt;
}

}  // namespace Agrimo::Sim
