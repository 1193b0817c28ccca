/*
 * Gathers touching dioramas of one kind into groups and keeps the list of groups it handed out. A
 * merge first tries a shortcut that looks only at the tiles around the piece and lets the single
 * group found there take it in. Otherwise it searches the grid for the whole connected set and
 * passes that to a group one of them is already in, or to a new one from the pool. The shortcut
 * relies on _mayHaveLoosePieces being false, so a merge that ends without a group has to set that
 * flag.
 */
#include "dioramas/DioramaGroupManager.h"

#include "core/Farm.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroup.h"
#include "grid/GridManager.h"
#include "grid/GridObjectUnit.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/pool/ObjectPool.h"

#include <algorithm>

namespace Agrimo {

void DioramaGroupManager::OnCreate() {
    SetInstance(this);
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    // Pieces placed earlier may have no group, so the shortcut stays off; no later merge clears
    // the flag.
    _mayHaveLoosePieces = grid && !grid->PlacedObjects().empty();
}

void DioramaGroupManager::OnDestroy() {
    ClearInstance(this);
    auto* pool = GetEngine().FindService<platform::ObjectPool>();
    // The loop walks a copy because Forget erases from _currentGroups, which would upset the
    // iteration if a release led back to it.
    const std::vector<platform::Handle<DioramaGroup>> groups = _currentGroups;
    _currentGroups.clear();
    if (!pool) return;
    for (const auto& h : groups) {
        if (DioramaGroup* g = h.Get(); g && g->IsSpawned()) pool->Release(g->GetSceneObject());
    }
}

std::vector<DioramaGroup*> DioramaGroupManager::Groups() const {
    std::vector<DioramaGroup*> out;
    for (const auto& h : _currentGroups) {
        if (DioramaGroup* g = h.Get(); g && g->IsSpawned()) out.push_back(g);
    }
    return out;
}

void DioramaGroupManager::Forget(DioramaGroup& group) {
    const platform::Handle<DioramaGroup> h(&group);
    _currentGroups.erase(std::remove(_currentGroups.begin(), _currentGroups.end(), h), _currentGroups.end());
}

std::vector<Diorama*> DioramaGroupManager::GetAllConnectedDioramas(Diorama& start) {
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    std::vector<Diorama*> result;
    // A diorama counts as visited when it carries this search's mark, so no separate set is
    // needed.
    const std::uint64_t mark = Diorama::NewSearchMark();
    auto visited = [mark](const Diorama* d) { return d->SearchMark() == mark; };
    std::vector<Diorama*> queue{&start};
    const Type kind = start.Type();
    for (std::size_t head = 0; head < queue.size(); ++head) {
        Diorama* d = queue[head];
        // Marks are set on leaving the queue, so a diorama can be queued twice. In a 2x2 block of
        // single-cell pieces, A queues B and C, and both queue D; the second D is dropped here.
        if (visited(d)) continue;
        d->SetSearchMark(mark);
        result.push_back(d);
        if (!grid) continue;
        for (const auto& unit : d->Units()) {
            const GridObjectUnit* u = unit.Get();
            const GridManager::Tile* tile = u ? u->CurrentTile() : nullptr;
            if (!tile) continue;
            for (GridManager::Tile* neighbour : grid->GetAdjacentTiles(*tile)) {
                auto* other = dynamic_cast<Diorama*>(neighbour->GridObject());
                if (other && other != d && other->Type() == kind && !visited(other)) queue.push_back(other);
            }
        }
    }
    return result;
}

void DioramaGroupManager::TryMergeDiorama(Diorama& diorama) {
    // A piece joining one group alone (a saved farm loading piece by piece): no search through the group.
    if (DioramaGroup* group = SoleNeighbourGroup(diorama)) {
        group->AddSingleDiorama(diorama);
        return;
    }
    MergeDioramas(GetAllConnectedDioramas(diorama));
}

DioramaGroup* DioramaGroupManager::SoleNeighbourGroup(Diorama& diorama) const {
    if (_mayHaveLoosePieces || diorama.Group()) return nullptr;
    Farm* farm = Farm::Current();
    GridManager* grid = farm ? farm->GetGridManager() : nullptr;
    if (!grid) return nullptr;
    DioramaGroup* found = nullptr;
    bool occupies = false;
    for (const auto& unit : diorama.Units()) {
        const GridObjectUnit* u = unit.Get();
        const GridManager::Tile* tile = u ? u->CurrentTile() : nullptr;
        if (!tile) continue;
        // At least one tile must point back at the diorama, otherwise a search starting from a
        // neighbour would not reach it.
        occupies = occupies || tile->GridObject() == &diorama;
        for (GridManager::Tile* neighbour : grid->GetAdjacentTiles(*tile)) {
            auto* other = dynamic_cast<Diorama*>(neighbour->GridObject());
            if (!other || other == &diorama || other->Type() != diorama.Type()) continue;
            DioramaGroup* g = other->Group();
            // An ungrouped neighbour or a second group means more than the newcomer has to move,
            // so the full search takes over.
            if (!g || !g->IsSpawned() || (found && g != found)) return nullptr;
            found = g;
        }
    }
    return occupies ? found : nullptr;
}

void DioramaGroupManager::MergeDioramas(const std::vector<Diorama*>& dioramas) {
    if (dioramas.empty()) return;
    DioramaGroup* group = nullptr;
    for (Diorama* d : dioramas) {
        // The first group in list order wins; for a searched set that is the start's own group, if
        // it has one.
        if ((group = d->Group())) break;
    }
    if (!group) {
        if (!groupPrefab) {
            _mayHaveLoosePieces = true;
            return;
        }
        auto& pool = GetEngine().GetService<platform::ObjectPool>();
        platform::SceneObject& spawned =
            pool.Spawn(groupPrefab, GetTransform().Position(), glm::quat(1.f, 0.f, 0.f, 0.f), &GetSceneObject());
        group = spawned.GetComponent<DioramaGroup>();
        if (!group) {
            _mayHaveLoosePieces = true;
            pool.Release(spawned);
            return;
        }
        const platform::Handle<DioramaGroup> h(group);
        if (std::find(_currentGroups.begin(), _currentGroups.end(), h) == _currentGroups.end())
            _currentGroups.push_back(h);
        // The set shares one land kind, so the first diorama's data serves for all.
        group->Init(dioramas.front()->LandData());
    }
    group->AddDioramas(dioramas);
}

}  // namespace Agrimo
