#include "dioramas/DioramaGroup.h"

#include "core/Farm.h"
#include "core/GameCues.h"
#include "core/GameManager.h"
#include "core/ProductionCycle.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroupManager.h"
#include "dioramas/GroundAnimation.h"
#include "economy/UpgradeManager.h"
#include "grid/GridObjectUnit.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/pool/ObjectPool.h"
#include "dioramas/ProductionBubble.h"

#include <algorithm>
#include <unordered_set>

namespace Agrimo {

namespace {

bool OccupiesTiles(const Diorama& d) {
    for (const auto& unit : d.Units()) {
        const GridObjectUnit* u = unit.Get();
        if (u && u->CurrentTile() && u->CurrentTile()->GridObject() == &d) return true;
    }
    return false;
}

void CountLeaving(std::vector<std::pair<DioramaGroup*, std::size_t>>& leaving, DioramaGroup& group) {
    for (auto& [g, count] : leaving) {
        if (g == &group) {
            ++count;
            return;
        }
    }
    leaving.emplace_back(&group, 1);
}
}  // namespace

// --- Life

void DioramaGroup::OnCreate() {
    auto* game = GameManager::Instance();
    if (!game) return;
    stateSource_ = platform::Handle<GameManager>(game);
    stateSub_ = game->StateChanged.Subscribe(*this, [this](GameState s) { ControllerStateChanged(s); });
    if (UpgradeManager* upgrades = game->GetUpgradeManager()) {
        upgradeSource_ = platform::Handle<UpgradeManager>(upgrades);
        upgradeSub_ = upgrades->OnUpgrade.Subscribe(*this, [this](Type t, std::int32_t l) { OnUpgrade(t, l); });
    }
}

void DioramaGroup::OnDestroy() {
    if (auto* game = stateSource_.Get()) game->StateChanged.Unsubscribe(stateSub_);
    if (auto* upgrades = upgradeSource_.Get()) upgrades->OnUpgrade.Unsubscribe(upgradeSub_);
}

void DioramaGroup::OnSpawn() { platform::Poolable::OnSpawn(); }

void DioramaGroup::OnRelease() {
    platform::Poolable::OnRelease();
    pieces_.ReleaseAll();
    for (Diorama* d : members_.All()) d->RemoveGroup(*this);
    members_.Clear();
    StopAllRoutines();
    _isBoosted = false;
    _boostTimer = 0.f;
    _canHarvest = false;
    _nextProductionCooldown = 0.f;
    _currentFill = 0.f;
    bounds_.SetRange(GroupBounds::None);
    widenedBoundsPending_ = false;
    _currentData.reset();
    // Pooled land pieces may still follow the old values; the next use of this group starts from new ones.
    groundValues_ = std::make_shared<platform::MaterialPropertyBlock>();
    if (auto* manager = DioramaGroupManager::Instance()) manager->Forget(*this);
}

void DioramaGroup::ReleaseSelf() {
    pieces_.ReleaseAll();
    GetEngine().GetService<platform::ObjectPool>().Release(GetSceneObject());
}

GridManager* DioramaGroup::Grid() const {
    if (GridManager* grid = _gridManager.Get()) return grid;
    Farm* farm = Farm::Current();
    return farm ? farm->GetGridManager() : nullptr;
}

// --- Production

void DioramaGroup::SetCurrentLevel(int level) {
    _currentLevel = level;
    currentProductivity_ = BaseProductivity + level * ProductivityBonusPerLevel;
    currentSpeedProduction_ = ProductionCycle::Seconds(_currentData ? _currentData->ProductionTime() : 0.f, level);
}

void DioramaGroup::Init(DioramaDataRef data) {
    if (!data) return;
    if (auto* cooldown = dioramaCooldown.Get()) cooldown->Init(*this, *data);
    _currentData = std::move(data);
    _canShowPopup = true;
    // A group from the pool may have outlived the farm it was made on.
    Farm* farm = Farm::Current();
    _gridManager = platform::Handle<GridManager>(farm ? farm->GetGridManager() : nullptr);
    auto* game = GameManager::Instance();
    UpgradeManager* upgrades = game ? game->GetUpgradeManager() : nullptr;
    SetCurrentLevel(upgrades ? upgrades->GetUpgradeLevelByType(_currentData->Type()) : 0);
    _nextProductionCooldown = currentSpeedProduction_;
    _canHarvest = false;
    _currentFill = 0.f;
}

void DioramaGroup::OnUpdate() {
    if (_canHarvest || !_currentData) return;
    const float dt = GetEngine().GetTime().DeltaTime();
    _nextProductionCooldown -= _isBoosted ? BaseBoostMultiplier * dt : dt;
    _currentFill = 1.f - _nextProductionCooldown / currentSpeedProduction_;
    // Every ground of the group reads this one value: a frame costs the same for any number of members.
    groundValues_->SetFloat(GroundAnimation::Fill(), _currentFill);
    if (_nextProductionCooldown <= PopupLeadTime && _canShowPopup && !PopupShown()) ShowPopup(true);
    if (_nextProductionCooldown <= 0.f) _canHarvest = true;
}

bool DioramaGroup::PopupShown() const {
    const auto* cooldown = dioramaCooldown.Get();
    return cooldown && cooldown->Shown();
}

void DioramaGroup::ShowPopup(bool show) {
    auto* cooldown = dioramaCooldown.Get();
    if (!cooldown) return;
    // Closing a closed bubble would leave a close running that a quick reopening then cuts short.
    if (!show && !cooldown->Shown()) return;
    cooldown->Show(show);
}

void DioramaGroup::OnTap() {
    GameCues::Raise(_canHarvest ? Cue::Harvest : Cue::Touch);
    SpeedUpProduction();
    if (_canHarvest) ProduceResource();
}

void DioramaGroup::ProduceResource() {
    _canHarvest = false;
    _nextProductionCooldown = currentSpeedProduction_;
    ShowPopup(false);
    for (Diorama* d : Dioramas()) d->ProduceResource(currentProductivity_);
}

void DioramaGroup::SpeedUpProduction() {
    if (_isBoosted) {
        _boostTimer = 0.f;
    } else {
        boostRoutine_ = StartRoutine(platform::Routine()
                                         .Then([this] {
                                             _isBoosted = true;
                                             _boostTimer = 0.f;
                                         })
                                         .Loop([this]() -> std::optional<platform::Wait> {
                                             if (_boostTimer <= BoostDuration) {
                                                 _boostTimer += GetEngine().GetTime().DeltaTime();
                                                 return platform::Wait::Frame();
                                             }
                                             _boostTimer = 0.f;
                                             _isBoosted = false;
                                             for (Diorama* d : Dioramas()) d->OnBoost(false);
                                             return std::nullopt;
                                         }));
    }
    for (Diorama* d : Dioramas()) d->OnBoost(true);
}

void DioramaGroup::OnUpgrade(Type type, std::int32_t level) {
    if (_currentData && type == _currentData->Type()) SetCurrentLevel(level);
}

void DioramaGroup::ControllerStateChanged(GameState state) {
    switch (state) {
        case GameState::Selection:
            ShowPopup(false);
            _canShowPopup = false;
            break;
        case GameState::Gameplay:
            if (_currentData && _nextProductionCooldown <= 0.f) ShowPopup(true);
            _canShowPopup = true;
            break;
        case GameState::None:
        case GameState::Truck:
            break;
        default:
            throw ArgumentOutOfRange("state");
    }
}

// --- Membership

std::vector<Diorama*> DioramaGroup::Dioramas() const { return members_.All(); }

std::vector<DioramaMergePart*> DioramaGroup::SpawnedParts() const { return pieces_.All(); }

bool DioramaGroup::Detach(Diorama& diorama) {
    if (!members_.Contains(diorama)) return false;
    // The members that stay keep the bounds of before the removal, as if joins had pushed them at once.
    PushWidenedBounds();
    members_.Remove(diorama);
    bounds_.InvalidateSum();
    membersSynced_ = false;
    diorama.RemoveGroup(*this);
    return true;
}

void DioramaGroup::AddDioramas(const std::vector<Diorama*>& dioramas) {
    const bool hadMembers = members_.Count() > 0;
    const glm::vec2 ownBounds = bounds_.Range();
    const bool ownSumValid = bounds_.SumValid() || !hadMembers;
    const glm::vec3 ownSum = hadMembers ? bounds_.PositionSum() : glm::vec3(0.f);
    const std::vector<AdoptedGroup> adopted = PrepareArrivals(dioramas);
    auto isAdopted = [&adopted](const DioramaGroup* g) {
        return std::any_of(adopted.begin(), adopted.end(), [g](const AdoptedGroup& a) { return a.group == g; });
    };
    // With whole groups adopted, only the other arrivals get land pieces and fillers of their own here.
    std::vector<Diorama*> placed;
    std::vector<platform::Handle<DioramaGroup>> leftGroups;
    for (Diorama* d : dioramas) {
        if (!d) continue;
        DioramaGroup* old = d->Group();
        if (old == this) continue;
        const bool fromAdopted = old && isAdopted(old);  // all of its members stand on their tiles
        // A member of an adopted group comes straight over (following this group's values at once); the
        // adopted group is emptied as a whole below.
        if (old && !fromAdopted) {
            if (!OccupiesTiles(*d)) {
                old->RemoveDiorama(*d);
            } else if (old->Detach(*d)) {
                // Still on its tiles, so the old group stays connected through it: no split to look for, and
                // its bounds and popup are brought up to date once at the end rather than per member.
                if (old->members_.Count() == 0) {
                    old->ReleaseSelf();
                } else {
                    old->pieces_.RemoveAround(*d);
                    platform::Handle<DioramaGroup> h(old);
                    if (std::find(leftGroups.begin(), leftGroups.end(), h) == leftGroups.end()) leftGroups.push_back(h);
                }
            }
        }
        members_.Append(*d);
        d->AddGroup(*this);
        if (adopted.empty()) {
            pieces_.AddBridges(*d);
        } else if (!fromAdopted) {
            placed.push_back(d);
        }
    }
    for (const AdoptedGroup& a : adopted) {
        DioramaGroup& g = *a.group;
        g.members_.Clear();
        g.ReleaseSelf();
    }
    if (adopted.empty()) {
        pieces_.FillHoles(Dioramas());
        UpdateBounds();
        UpdatePopupPosition();
    } else {
        JoinAdoptedGroups(adopted, placed, hadMembers ? ownBounds : GroupBounds::None, ownSumValid, ownSum);
    }
    for (Diorama* d : dioramas) {
        if (d) d->Sync();
    }
    membersSynced_ = true;  // the list holds the whole connected set: every member
    widenedBoundsPending_ = false;
    UpdateDioramas();
    for (auto& h : leftGroups) {
        DioramaGroup* g = h.Get();
        if (g && g->IsSpawned() && g->members_.Count() > 0) g->FinishRemovals();
    }
}

void DioramaGroup::JoinAdoptedGroups(const std::vector<AdoptedGroup>& adopted, const std::vector<Diorama*>& placed,
                                     glm::vec2 bounds, bool sumValid, glm::vec3 sum) {
    // Each adopted group brought its bridges and fillers; two groups never touch but through a diorama
    // outside both, so every missing piece has one of the other arrivals as a corner or end.
    for (Diorama* d : placed) pieces_.AddBridges(*d, true);
    for (Diorama* d : placed) pieces_.FillHolesAround(*d);

    // Members do not move while grouped: the bounds and the position sum of the whole are those of its parts.
    auto widen = [&bounds](float minZ, float maxZ) {
        if (maxZ > bounds.y) bounds.y = maxZ;
        if (minZ < bounds.x) bounds.x = minZ;
    };
    for (const AdoptedGroup& a : adopted) {
        widen(a.bounds.x, a.bounds.y);
        sumValid = sumValid && a.sumValid;
        sum += a.positionSum;
    }
    for (Diorama* d : placed) {
        widen(d->MinZ(), d->MaxZ());
        sum += d->GetTransform().Position();
    }
    bounds_.SetRange(bounds);
    UpdateShader();
    if (!sumValid) {
        UpdatePopupPosition();
        return;
    }
    bounds_.SetSum(sum);
    PlacePopupAtAverage();
}

std::vector<DioramaGroup::AdoptedGroup> DioramaGroup::PrepareArrivals(const std::vector<Diorama*>& dioramas) {
    std::vector<AdoptedGroup> adopted;
    auto* manager = DioramaGroupManager::Instance();
    if (!manager) return adopted;
    platform::SceneObject& waiting = manager->GetSceneObject();
    // The arrivals once each (a list may repeat one), with the members each old group loses.
    const std::uint64_t mark = Diorama::NewSearchMark();
    std::vector<Diorama*> arrivals;
    arrivals.reserve(dioramas.size());
    // In the order the groups are first met, so that adoption never depends on where groups live in memory.
    std::vector<std::pair<DioramaGroup*, std::size_t>> leaving;
    for (auto it = dioramas.rbegin(); it != dioramas.rend(); ++it) {
        Diorama* d = *it;
        if (!d || d->SearchMark() == mark) continue;
        d->SetSearchMark(mark);
        DioramaGroup* old = d->Group();
        if (old == this) continue;
        arrivals.push_back(d);
        if (old && OccupiesTiles(*d)) CountLeaving(leaving, *old);
    }
    // A group whose members all move here is adopted whole: its members come straight over, and its land
    // pieces with them (they join the same cells as before).
    for (auto& [old, count] : leaving) {
        if (count != old->members_.Count()) continue;
        pieces_.Adopt(old->pieces_);
        adopted.push_back(AdoptedGroup{old, old->bounds_.Range(), old->bounds_.PositionSum(), old->bounds_.SumValid()});
    }
    auto isAdopted = [&adopted](const DioramaGroup* g) {
        return std::any_of(adopted.begin(), adopted.end(), [g](const AdoptedGroup& a) { return a.group == g; });
    };
    // Every other arriving diorama passes through the manager on its way here (leaving its old group puts it
    // there). Sent there together, last arrival first, each one is then taken from the end of the manager's
    // children instead of being searched for in its old group's.
    std::vector<platform::SceneObject*> transit;
    std::vector<platform::SceneObject*> straight;
    for (Diorama* d : arrivals) {
        DioramaGroup* old = d->Group();
        platform::SceneObject* parent = d->GetSceneObject().Parent();
        if (old) {
            if (!OccupiesTiles(*d)) continue;  // leaves through RemoveDiorama, which may split its group
            if (parent != &old->GetSceneObject()) continue;
            (isAdopted(old) ? straight : transit).push_back(&d->GetSceneObject());
        } else if (parent == &waiting) {
            transit.push_back(&d->GetSceneObject());
        }
    }
    if (!transit.empty()) waiting.AppendChildren(transit);
    if (!straight.empty()) {
        std::reverse(straight.begin(), straight.end());  // in list order, as they join
        GetSceneObject().AppendChildren(straight);
    }
    return adopted;
}

void DioramaGroup::AddSingleDiorama(Diorama& diorama) {
    members_.Append(diorama);
    diorama.AddGroup(*this);
    const std::size_t oldParts = pieces_.Mark();
    pieces_.AddBridges(diorama);
    pieces_.FillHolesAround(diorama);

    // Members do not move while grouped, so the bounds over all members are the old ones widened.
    const bool widened = bounds_.Widen(diorama.MinZ(), diorama.MaxZ());
    if (widened) {
        // Every ground visual takes the new bounds; pieces loading row after row widen them often in one
        // frame, so they are pushed once at the end of it.
        widenedBoundsPending_ = true;
    } else {
        // The other pieces hold these bounds and the fill already.
        pieces_.FollowValues(groundValues_, oldParts);
        diorama.FollowGroundValues(groundValues_);
    }

    if (bounds_.SumValid()) {
        bounds_.SetSum(members_.Count() == 1 ? diorama.GetTransform().Position()
                                             : bounds_.PositionSum() + diorama.GetTransform().Position());
        PlacePopupAtAverage();
    } else {
        UpdatePopupPosition();
    }

    if (!widened && !membersSynced_) {
        for (Diorama* d : Dioramas()) d->Sync();
        membersSynced_ = true;
    } else if (!widened) {
        diorama.Sync();
    }

    // Only the newcomer and the members beside it have a changed neighbourhood to show.
    diorama.UpdateVisualAction.Raise();
    if (GridManager* grid = Grid()) {
        for (const auto& unit : diorama.Units()) {
            const GridObjectUnit* u = unit.Get();
            Tile* tile = u ? u->CurrentTile() : nullptr;
            if (!tile) continue;
            for (Tile* neighbour : grid->GetAdjacentTiles(*tile)) {
                GridObject* other = neighbour->GridObject();
                if (other && other != &diorama && other->Group() == this) other->UpdateVisualAction.Raise();
            }
        }
    }
}

void DioramaGroup::RemoveDiorama(Diorama& diorama) {
    if (!Detach(diorama)) return;
    if (members_.Count() == 0) {
        ReleaseSelf();
        return;
    }
    const bool leftGrid = !OccupiesTiles(diorama);
    // While the grid is cleared every member leaves in the same call: there is nothing to split or bring
    // up to date for the ones still to go.
    // The land pieces go first, so that the pool hands the pieces out again from the end of its list.
    if (const GridManager* grid = Grid(); leftGrid && grid && grid->IsClearing()) {
        pieces_.ReleaseAll();
        return;
    }
    pieces_.RemoveAround(diorama);
    // A member that still stands on its tiles leaves the grid as it was, so the rest is still connected.
    if (leftGrid) TrySplitGroup();
    FinishRemovals();
}

void DioramaGroup::FinishRemovals() {
    UpdateBounds();
    UpdatePopupPosition();
    UpdateDioramas();
}

void DioramaGroup::TrySplitGroup() {
    Diorama* first = members_.First();
    if (!first) return;
    const std::vector<Diorama*> connected = DioramaGroupManager::GetAllConnectedDioramas(*first);
    const std::unordered_set<const Diorama*> inSet(connected.begin(), connected.end());
    std::vector<platform::Handle<Diorama>> splitOff;
    for (Diorama* d : Dioramas()) {
        if (!inSet.count(d)) splitOff.emplace_back(d);
    }
    if (splitOff.empty()) return;
    auto* manager = DioramaGroupManager::Instance();
    // The members that go and their land pieces leave in bulk: one at a time, each would be searched for
    // among this group's children.
    if (manager) {
        std::vector<platform::SceneObject*> leavingObjects;
        for (auto& h : splitOff) {
            if (h->GetSceneObject().Parent() == &GetSceneObject()) leavingObjects.push_back(&h->GetSceneObject());
        }
        manager->GetSceneObject().AppendChildren(leavingObjects);
    }
    std::unordered_set<const void*> going;
    for (auto& h : splitOff) going.insert(h.Identity());
    const std::vector<DioramaMergePart*> parts = pieces_.Joining(going);
    for (auto& h : splitOff) Detach(*h);
    pieces_.Release(parts);
    if (!manager) return;
    // The first member of each separate set regroups its whole set; the later members of that set are in
    // their new group by then, and merging them again would change nothing.
    for (auto& h : splitOff) {
        if (Diorama* d = h.Get(); d && !d->Group()) manager->TryMergeDiorama(*d);
    }
}

void DioramaGroup::UpdateDioramas() {
    for (Diorama* d : Dioramas()) d->UpdateVisualAction.Raise();
}

void DioramaGroup::UpdateBounds() {
    bounds_.Cover(Dioramas());
    UpdateShader();
}

void DioramaGroup::OnLateUpdate() { PushWidenedBounds(); }

void DioramaGroup::PushWidenedBounds() {
    if (!widenedBoundsPending_) return;
    widenedBoundsPending_ = false;
    UpdateShader();
    for (Diorama* d : Dioramas()) d->Sync();
    membersSynced_ = true;
}

void DioramaGroup::UpdateShader() {
    const glm::vec2& range = bounds_.Range();
    groundValues_->SetVector(GroundAnimation::FillClamp(), glm::vec4(range.x, range.y, 0.f, 0.f));
    groundValues_->SetFloat(GroundAnimation::Fill(), _currentFill);
    // Grounds that copy the values onto renderers of their own take them again here.
    pieces_.FollowValues(groundValues_);
    for (Diorama* d : Dioramas()) d->FollowGroundValues(groundValues_);
}

void DioramaGroup::UpdatePopupPosition() {
    const std::vector<Diorama*> members = Dioramas();
    if (members.empty()) return;
    glm::vec3 sum(0.f);
    for (Diorama* d : members) sum += d->GetTransform().Position();
    bounds_.SetSum(sum);
    PlacePopupAtAverage();
}

void DioramaGroup::PlacePopupAtAverage() {
    _currentCenter = bounds_.Centre(members_.Count(), _currentData ? _currentData->PopupHeight()
                                                                  : DioramaData::DefaultPopupHeight);
    if (auto* cooldown = dioramaCooldown.Get()) cooldown->GetTransform().SetPosition(_currentCenter);
}

}  // namespace Agrimo
