#include "dioramas/DioramaGroup.h"

#include "core/Farm.h"
#include "core/GameCues.h"
#include "core/GameManager.h"
#include "core/ProductionCycle.h"
#include "dioramas/Diorama.h"
#include "dioramas/DioramaGroupManager.h"
#include "dioramas/DioramaMergePart.h"
#include "dioramas/GroundAnimation.h"
#include "economy/UpgradeManager.h"
#include "grid/GridObjectUnit.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/pool/ObjectPool.h"
#include "ui/UIDioramaCooldown.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Agrimo {

namespace {
constexpr float kFillerOffset = 0.65f;     // half the cell spacing: the corner shared by a 2 x 2 block
constexpr float kFilledDistance = 0.3f;    // a piece this close to a filler point fills it already
constexpr std::size_t kCompactMin = 16;
constexpr std::size_t kPartsPerDiorama = 4;  // a one-cell piece inside a block: two bridges, two fillers
constexpr glm::vec2 kNoBounds{100.f, -100.f};  // widened by the first member's z range

std::int64_t CellKey(const glm::vec3& p) {
    const auto cx = static_cast<std::int64_t>(std::floor(p.x / kFilledDistance));
    const auto cz = static_cast<std::int64_t>(std::floor(p.z / kFilledDistance));
    return (cx << 32) ^ (cz & 0xffffffffLL);
}

// The point a piece was placed for: its position without the authored lift, so that the nearness tests do
// not depend on how high the template sits.
glm::vec3 PlacedPoint(const DioramaMergePart& part) { return part.GetTransform().Position() - part.offset; }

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
    ReleaseAllParts();
    for (auto& h : _dioramas) {
        if (Diorama* d = h.Get()) d->RemoveGroup(*this);
    }
    _dioramas.clear();
    memberCount_ = 0;
    firstLive_ = 0;
    StopAllRoutines();
    _isBoosted = false;
    _boostTimer = 0.f;
    _canHarvest = false;
    _nextProductionCooldown = 0.f;
    _currentFill = 0.f;
    _currentBounds = kNoBounds;
    widenedBoundsPending_ = false;
    _currentData.reset();
    // Pooled land pieces may still follow the old values; the next use of this group starts from new ones.
    groundValues_ = std::make_shared<platform::MaterialPropertyBlock>();
    if (auto* manager = DioramaGroupManager::Instance()) manager->Forget(*this);
}

void DioramaGroup::ReleaseSelf() {
    ReleaseAllParts();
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

std::vector<Diorama*> DioramaGroup::Dioramas() const {
    std::vector<Diorama*> out;
    out.reserve(memberCount_);
    for (std::size_t i = firstLive_; i < _dioramas.size(); ++i) {
        if (Diorama* d = _dioramas[i].Get()) out.push_back(d);
    }
    return out;
}

std::size_t DioramaGroup::SlotOf(const Diorama& diorama) const {
    const std::size_t slot = diorama.groupSlot_;
    return slot < _dioramas.size() && _dioramas[slot].Get() == &diorama ? slot : _dioramas.size();
}

std::size_t DioramaGroup::SlotOf(const DioramaMergePart& part) const {
    const std::size_t slot = part.groupSlot_;
    return slot < _spawnedParts.size() && _spawnedParts[slot].part.Get() == &part ? slot : _spawnedParts.size();
}

void DioramaGroup::AppendMember(Diorama& diorama) {
    diorama.groupSlot_ = _dioramas.size();
    _dioramas.emplace_back(&diorama);
    ++memberCount_;
}

Diorama* DioramaGroup::FirstMember() const {
    while (firstLive_ < _dioramas.size() && !_dioramas[firstLive_].Get()) ++firstLive_;
    return firstLive_ < _dioramas.size() ? _dioramas[firstLive_].Get() : nullptr;
}

void DioramaGroup::CompactMembers() {
    std::vector<platform::Handle<Diorama>> live;
    live.reserve(memberCount_);
    for (auto& h : _dioramas) {
        Diorama* d = h.Get();
        if (!d) continue;
        d->groupSlot_ = live.size();
        live.push_back(std::move(h));
    }
    _dioramas = std::move(live);
    firstLive_ = 0;
}

bool DioramaGroup::Detach(Diorama& diorama) {
    const std::size_t slot = SlotOf(diorama);
    if (slot == _dioramas.size()) return false;
    // The members that stay keep the bounds of before the removal, as if joins had pushed them at once.
    PushWidenedBounds();
    _dioramas[slot].Reset();
    --memberCount_;
    positionSumValid_ = false;
    membersSynced_ = false;
    diorama.RemoveGroup(*this);
    if (_dioramas.size() > kCompactMin && memberCount_ * 2 < _dioramas.size()) CompactMembers();
    return true;
}

void DioramaGroup::AddDioramas(const std::vector<Diorama*>& dioramas) {
    const bool hadMembers = memberCount_ > 0;
    const glm::vec2 ownBounds = _currentBounds;
    const bool ownSumValid = positionSumValid_ || !hadMembers;
    const glm::vec3 ownSum = hadMembers ? positionSum_ : glm::vec3(0.f);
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
                if (old->memberCount_ == 0) {
                    old->ReleaseSelf();
                } else {
                    old->RemoveMesh(*d);
                    platform::Handle<DioramaGroup> h(old);
                    if (std::find(leftGroups.begin(), leftGroups.end(), h) == leftGroups.end()) leftGroups.push_back(h);
                }
            }
        }
        AppendMember(*d);
        d->AddGroup(*this);
        if (adopted.empty()) {
            AddMesh(*d);
        } else if (!fromAdopted) {
            placed.push_back(d);
        }
    }
    for (const AdoptedGroup& a : adopted) {
        DioramaGroup& g = *a.group;
        g._dioramas.clear();
        g.memberCount_ = 0;
        g.firstLive_ = 0;
        g.ReleaseSelf();
    }
    if (adopted.empty()) {
        FillHoles();
        UpdateBounds();
        UpdatePopupPosition();
    } else {
        JoinAdoptedGroups(adopted, placed, hadMembers ? ownBounds : kNoBounds, ownSumValid, ownSum);
    }
    for (Diorama* d : dioramas) {
        if (d) d->Sync();
    }
    membersSynced_ = true;  // the list holds the whole connected set: every member
    widenedBoundsPending_ = false;
    UpdateDioramas();
    for (auto& h : leftGroups) {
        DioramaGroup* g = h.Get();
        if (g && g->IsSpawned() && g->memberCount_ > 0) g->FinishRemovals();
    }
}

void DioramaGroup::JoinAdoptedGroups(const std::vector<AdoptedGroup>& adopted, const std::vector<Diorama*>& placed,
                                     glm::vec2 bounds, bool sumValid, glm::vec3 sum) {
    // Each adopted group brought its bridges and fillers; two groups never touch but through a diorama
    // outside both, so every missing piece has one of the other arrivals as a corner or end.
    adoptedParts_ = true;
    for (Diorama* d : placed) AddMesh(*d);
    adoptedParts_ = false;
    for (Diorama* d : placed) FillHolesAround(*d);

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
    _currentBounds = bounds;
    UpdateShader();
    if (!sumValid) {
        UpdatePopupPosition();
        return;
    }
    positionSum_ = sum;
    positionSumValid_ = true;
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
        if (count != old->memberCount_) continue;
        AdoptParts(*old);
        adopted.push_back(AdoptedGroup{old, old->_currentBounds, old->positionSum_, old->positionSumValid_});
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
    AppendMember(diorama);
    diorama.AddGroup(*this);
    const std::size_t oldParts = _spawnedParts.size();
    AddMesh(diorama);
    FillHolesAround(diorama);

    // Members do not move while grouped, so the bounds over all members are the old ones widened.
    const glm::vec2 old = _currentBounds;
    if (diorama.MaxZ() > _currentBounds.y) _currentBounds.y = diorama.MaxZ();
    if (diorama.MinZ() < _currentBounds.x) _currentBounds.x = diorama.MinZ();
    const bool widened = _currentBounds != old;
    if (widened) {
        // Every ground visual takes the new bounds; pieces loading row after row widen them often in one
        // frame, so they are pushed once at the end of it.
        widenedBoundsPending_ = true;
    } else {
        // The other pieces hold these bounds and the fill already.
        for (std::size_t i = oldParts; i < _spawnedParts.size(); ++i) {
            DioramaMergePart* part = _spawnedParts[i].part.Get();
            if (GroundAnimation* ground = part ? part->GetGroundAnimation() : nullptr) {
                ground->FollowGroupValues(groundValues_);
            }
        }
        diorama.FollowGroundValues(groundValues_);
    }

    if (positionSumValid_) {
        positionSum_ = memberCount_ == 1 ? diorama.GetTransform().Position()
                                         : positionSum_ + diorama.GetTransform().Position();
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

void DioramaGroup::FillHolesAround(const Diorama& diorama) {
    if (memberCount_ < 2) return;
    GridManager* grid = Grid();
    if (!grid) return;
    std::vector<Tile*> tiles;
    // The squares the newcomer takes part in: those whose lowest corner is one of its cells or lies one cell
    // below, to the left, or both. Every other square of the group has its filler already.
    for (const auto& unit : diorama.Units()) {
        const GridObjectUnit* u = unit.Get();
        Tile* own = u ? u->CurrentTile() : nullptr;
        if (!own) continue;
        for (const glm::ivec2 step : {glm::ivec2(-1, -1), glm::ivec2(-1, 0), glm::ivec2(0, -1), glm::ivec2(0, 0)}) {
            Tile* corner = grid->TileAt(own->X() + step.x, own->Y() + step.y);
            auto* owner = corner ? dynamic_cast<Diorama*>(corner->GridObject()) : nullptr;
            if (!owner || owner->Group() != this) continue;
            const DioramaDataRef& data = owner->LandData();
            const platform::TemplateRef tmpl = data ? data->MergeLandPrefab() : nullptr;
            if (!tmpl || !grid->CanHaveASquare(this, *corner, tiles) || !AreTilesFromDifferentDiorama(tiles)) continue;
            const GridObjectUnit* cornerUnit = nullptr;
            for (const auto& h : owner->Units()) {
                if (const GridObjectUnit* cu = h.Get(); cu && cu->CurrentTile() == corner) cornerUnit = cu;
            }
            if (!cornerUnit) continue;
            if (!PlaceFiller(*cornerUnit, tmpl, tiles)) return;
        }
    }
}

bool DioramaGroup::PlaceFiller(const GridObjectUnit& corner, const platform::TemplateRef& tmpl,
                               const std::vector<Tile*>& tiles) {
    glm::vec3 p = corner.GetTransform().Position() + corner.GetUnitCenter() + glm::vec3(kFillerOffset, 0.f, kFillerOffset);
    p.y = 0.f;
    if (HasPartNear(p)) return true;
    auto& pool = GetEngine().GetService<platform::ObjectPool>();
    platform::SceneObject& spawned = pool.Spawn(tmpl, p, glm::quat(1.f, 0.f, 0.f, 0.f), &GetSceneObject());
    auto* part = spawned.GetComponent<DioramaMergePart>();
    if (!part) {
        pool.Release(spawned);
        return false;
    }
    part->Place(tiles, p);
    AddPart(*part);
    return true;
}

void DioramaGroup::RemoveDiorama(Diorama& diorama) {
    if (!Detach(diorama)) return;
    if (memberCount_ == 0) {
        ReleaseSelf();
        return;
    }
    const bool leftGrid = !OccupiesTiles(diorama);
    // While the grid is cleared every member leaves in the same call: there is nothing to split or bring
    // up to date for the ones still to go.
    // The land pieces go first, so that the pool hands the pieces out again from the end of its list.
    if (const GridManager* grid = Grid(); leftGrid && grid && grid->IsClearing()) {
        ReleaseAllParts();
        return;
    }
    RemoveMesh(diorama);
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
    Diorama* first = FirstMember();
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
    std::vector<DioramaMergePart*> parts;
    for (const PartEntry& e : _spawnedParts) {
        DioramaMergePart* p = e.part.Get();
        if (!p) continue;
        const auto& joined = p->ConnectedDioramas();
        if (std::any_of(joined.begin(), joined.end(), [&going](const auto& d) { return going.count(d.Identity()); })) {
            parts.push_back(p);
        }
    }
    for (auto& h : splitOff) Detach(*h);
    ReleaseParts(parts);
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
    _currentBounds = kNoBounds;
    for (Diorama* d : Dioramas()) {
        const float maxZ = d->MaxZ();
        const float minZ = d->MinZ();
        if (maxZ > _currentBounds.y) _currentBounds.y = maxZ;
        if (minZ < _currentBounds.x) _currentBounds.x = minZ;
    }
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
    groundValues_->SetVector(GroundAnimation::FillClamp(), glm::vec4(_currentBounds.x, _currentBounds.y, 0.f, 0.f));
    groundValues_->SetFloat(GroundAnimation::Fill(), _currentFill);
    // Grounds that copy the values onto renderers of their own take them again here.
    for (const PartEntry& e : _spawnedParts) {
        if (GroundAnimation* ground = e.ground.Get()) ground->FollowGroupValues(groundValues_);
    }
    for (Diorama* d : Dioramas()) d->FollowGroundValues(groundValues_);
}

void DioramaGroup::UpdatePopupPosition() {
    const std::vector<Diorama*> members = Dioramas();
    if (members.empty()) return;
    glm::vec3 sum(0.f);
    for (Diorama* d : members) sum += d->GetTransform().Position();
    positionSum_ = sum;
    positionSumValid_ = true;
    PlacePopupAtAverage();
}

void DioramaGroup::PlacePopupAtAverage() {
    // One member: its position exactly (the sum of one).
    _currentCenter = memberCount_ <= 1 ? positionSum_ : positionSum_ / static_cast<float>(memberCount_);
    _currentCenter.y = _currentData ? _currentData->PopupHeight() : DioramaData::DefaultPopupHeight;
    if (auto* cooldown = dioramaCooldown.Get()) cooldown->GetTransform().SetPosition(_currentCenter);
}

// --- Land pieces

std::vector<DioramaMergePart*> DioramaGroup::SpawnedParts() const {
    std::vector<DioramaMergePart*> out;
    out.reserve(partCount_);
    for (const PartEntry& e : _spawnedParts) {
        if (DioramaMergePart* p = e.part.Get()) out.push_back(p);
    }
    return out;
}

void DioramaGroup::AddPart(DioramaMergePart& part) {
    platform::Handle<DioramaMergePart> h(&part);
    const std::int64_t cell = CellKey(PlacedPoint(part));
    part.groupSlot_ = _spawnedParts.size();
    GroundAnimation* ground = part.GetGroundAnimation();
    if (ground) ground->FollowGroupValues(groundValues_);
    _spawnedParts.push_back(PartEntry{h, platform::Handle<GroundAnimation>(ground), cell});
    partsByCell_.emplace(cell, h);
    for (const auto& d : part.ConnectedDioramas()) {
        Diorama* joined = d.Get();
        if (!joined) continue;
        auto& list = joined->groupParts_;
        if (list.empty()) list.reserve(kPartsPerDiorama);
        if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
    }
    ++partCount_;
}

void DioramaGroup::CompactParts() {
    std::vector<PartEntry> live;
    live.reserve(partCount_);
    for (auto& e : _spawnedParts) {
        DioramaMergePart* p = e.part.Get();
        if (!p) continue;
        p->groupSlot_ = live.size();
        live.push_back(std::move(e));
    }
    _spawnedParts = std::move(live);
}

void DioramaGroup::ReleasePart(DioramaMergePart& part) {
    const std::size_t slot = SlotOf(part);
    if (slot == _spawnedParts.size()) return;
    platform::Handle<DioramaMergePart> h(&part);
    PartEntry& entry = _spawnedParts[slot];
    auto erase = [&h](std::vector<platform::Handle<DioramaMergePart>>& list) {
        list.erase(std::remove(list.begin(), list.end(), h), list.end());
    };
    for (auto [cell, end] = partsByCell_.equal_range(entry.cell); cell != end; ++cell) {
        if (cell->second == h) {
            partsByCell_.erase(cell);
            break;
        }
    }
    for (const auto& d : part.ConnectedDioramas()) {
        if (Diorama* joined = d.Get()) erase(joined->groupParts_);
    }
    entry.part.Reset();
    entry.ground.Reset();
    --partCount_;
    GetEngine().GetService<platform::ObjectPool>().Release(part.GetSceneObject());
    if (_spawnedParts.size() > kCompactMin && partCount_ * 2 < _spawnedParts.size()) CompactParts();
}

void DioramaGroup::AdoptParts(DioramaGroup& old) {
    if (&old == this) return;
    std::vector<platform::SceneObject*> objects;
    objects.reserve(old.partCount_);
    for (const PartEntry& e : old._spawnedParts) {
        if (DioramaMergePart* p = e.part.Get()) objects.push_back(&p->GetSceneObject());
    }
    GetSceneObject().AppendChildren(objects);
    // Each piece takes its place at the end of this group's list and its ground follows this group's values;
    // the cell index is spliced over node by node (no allocation).
    _spawnedParts.reserve(_spawnedParts.size() + old.partCount_);
    for (PartEntry& e : old._spawnedParts) {
        DioramaMergePart* p = e.part.Get();
        if (!p) continue;
        p->groupSlot_ = _spawnedParts.size();
        if (GroundAnimation* ground = e.ground.Get()) ground->FollowGroupValues(groundValues_);
        _spawnedParts.push_back(std::move(e));
        ++partCount_;
    }
    partsByCell_.merge(old.partsByCell_);  // the dioramas' own lists of pieces stay as they are
    old._spawnedParts.clear();
    old.partsByCell_.clear();
    old.partCount_ = 0;
}

bool DioramaGroup::HasBridge(const Diorama& diorama, const Tile& from, const Tile& to) const {
    if (diorama.groupParts_.empty()) return false;
    const glm::vec3 a = from.GetTransform().Position() + from.GetTileCenter();
    const glm::vec3 b = to.GetTransform().Position() + to.GetTileCenter();
    const glm::vec3 middle = a + (b - a) * 0.5f;
    for (const auto& h : diorama.groupParts_) {
        const DioramaMergePart* p = h.Get();
        if (p && glm::length(PlacedPoint(*p) - middle) < kFilledDistance) return true;
    }
    return false;
}

void DioramaGroup::ReleaseAllParts() {
    // Called once per member while a grid is cleared: clearing an empty table still wipes all its buckets.
    if (_spawnedParts.empty() && partCount_ == 0) return;
    auto& pool = GetEngine().GetService<platform::ObjectPool>();
    // Newest first: each is then the last of this group's children when the pool takes it.
    for (auto it = _spawnedParts.rbegin(); it != _spawnedParts.rend(); ++it) {
        DioramaMergePart* p = it->part.Get();
        if (!p) continue;
        for (const auto& d : p->ConnectedDioramas()) {
            if (Diorama* joined = d.Get()) joined->groupParts_.clear();
        }
        pool.Release(p->GetSceneObject());
    }
    _spawnedParts.clear();
    partsByCell_.clear();
    partCount_ = 0;
}

void DioramaGroup::ReleaseParts(const std::vector<DioramaMergePart*>& parts) {
    // Moved behind this group's other children first (in spawn order), then released from the end.
    std::vector<platform::SceneObject*> objects;
    std::vector<platform::Handle<DioramaMergePart>> handles;
    objects.reserve(parts.size());
    handles.reserve(parts.size());
    for (DioramaMergePart* p : parts) {
        if (!p) continue;
        if (p->GetSceneObject().Parent() == &GetSceneObject()) objects.push_back(&p->GetSceneObject());
        handles.emplace_back(p);
    }
    GetSceneObject().AppendChildren(objects);
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
        if (DioramaMergePart* p = it->Get()) ReleasePart(*p);
    }
}

void DioramaGroup::AddMesh(Diorama& diorama) {
    GridManager* grid = Grid();
    const DioramaDataRef& data = diorama.LandData();
    const platform::TemplateRef tmpl = data ? data->MergeLandPrefab() : nullptr;
    if (!grid || !tmpl) return;
    auto& pool = GetEngine().GetService<platform::ObjectPool>();
    for (const auto& unit : diorama.Units()) {
        const GridObjectUnit* u = unit.Get();
        Tile* tile = u ? u->CurrentTile() : nullptr;
        if (!tile) continue;
        for (Tile* neighbour : grid->GetAdjacentTiles(*tile)) {
            GridObject* other = neighbour->GridObject();
            if (!other || other == &diorama || other->Group() != this) continue;
            if (adoptedParts_ && HasBridge(diorama, *tile, *neighbour)) continue;
            platform::SceneObject& spawned =
                pool.Spawn(tmpl, GetTransform().Position(), glm::quat(1.f, 0.f, 0.f, 0.f), &GetSceneObject());
            auto* part = spawned.GetComponent<DioramaMergePart>();
            if (!part) {
                pool.Release(spawned);
                return;
            }
            part->Place(*tile, *neighbour);
            AddPart(*part);
        }
    }
}

void DioramaGroup::RemoveMesh(Diorama& diorama) {
    if (diorama.groupParts_.empty()) return;
    std::vector<DioramaMergePart*> parts;  // copied: releasing edits the list
    for (const auto& h : diorama.groupParts_) parts.push_back(h.Get());
    ReleaseParts(parts);
}

bool DioramaGroup::AreTilesFromDifferentDiorama(const std::vector<Tile*>& tiles) {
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

bool DioramaGroup::HasPartNear(const glm::vec3& point) const {
    const auto cx = static_cast<std::int64_t>(std::floor(point.x / kFilledDistance));
    const auto cz = static_cast<std::int64_t>(std::floor(point.z / kFilledDistance));
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
            const auto [first, end] = partsByCell_.equal_range(((cx + dx) << 32) ^ ((cz + dz) & 0xffffffffLL));
            for (auto it = first; it != end; ++it) {
                const DioramaMergePart* p = it->second.Get();
                if (p && glm::length(PlacedPoint(*p) - point) < kFilledDistance) return true;
            }
        }
    }
    return false;
}

void DioramaGroup::FillHoles() {
    if (memberCount_ < 2) return;
    GridManager* grid = Grid();
    if (!grid) return;
    std::vector<Tile*> tiles;
    for (Diorama* d : Dioramas()) {
        const DioramaDataRef& data = d->LandData();
        const platform::TemplateRef tmpl = data ? data->MergeLandPrefab() : nullptr;
        if (!tmpl) continue;
        for (const auto& unit : d->Units()) {
            const GridObjectUnit* u = unit.Get();
            Tile* tile = u ? u->CurrentTile() : nullptr;
            if (!tile || !grid->CanHaveASquare(this, *tile, tiles)) continue;
            // A square wholly inside one piece needs no filler; the pass goes on with the next unit.
            if (!AreTilesFromDifferentDiorama(tiles)) continue;
            if (!PlaceFiller(*u, tmpl, tiles)) return;
        }
    }
}

}  // namespace Agrimo
