// The dioramas of one land kind that touch each other: one production countdown, one fill drawn across all
// their ground, one harvest popup, one boost and one upgrade level. Keeps itself one connected set when a
// member leaves (the other sets go back to the group manager). Its member list (GroupMembers), the land
// pieces that join its cells (GroupLandPieces) and its z range and popup place (GroupBounds) are kept by
// helpers of their own. Spawned from and released to the pool by the group manager; released when its last
// member leaves.
//
// Sections: production, membership.
#pragma once

#include "core/DioramaData.h"
#include "core/ProductionCycle.h"
#include "core/Types.h"
#include "dioramas/GroupBounds.h"
#include "dioramas/GroupLandPieces.h"
#include "dioramas/GroupMembers.h"
#include "grid/GridManager.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"
#include "platform/pool/Poolable.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/routines/Routine.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Diorama;

namespace Agrimo {

class DioramaMergePart;
class GameManager;
class GroundAnimation;
class ProductionBubble;
class UpgradeManager;

class DioramaGroup : public platform::Poolable {
public:
    using Tile = GridManager::Tile;

    static constexpr int BaseProductivity = 1;
    static constexpr int ProductivityBonusPerLevel = 1;
    static constexpr float SpeedPercentageBonusPerLevel = ProductionCycle::SpeedPercentageBonusPerLevel;
    static constexpr float MinSpeedProduction = ProductionCycle::MinSpeedProduction;
    static constexpr float BaseBoostMultiplier = 3.f;
    static constexpr float BoostDuration = 0.4f;
    static constexpr float PopupLeadTime = 0.2f;  // the popup opens this long before the group is ready

    // --- Authored
    platform::Handle<ProductionBubble> dioramaCooldown;

    // Prepares the group for a land kind: popup bound, upgrade level read, a fresh cycle.
    void Init(DioramaDataRef data);
    // Makes every diorama of the list a member (members of other groups move over).
    void AddDioramas(const std::vector<Diorama*>& dioramas);
    // Takes a member out; a non-member changes nothing. May split the group or release it.
    void RemoveDiorama(Diorama& diorama);
    // A tap on a member or on the popup: boosts, and harvests a ready group.
    void OnTap();
    // x: smallest world z of the members' ground, y: largest.
    const glm::vec2& CurrentBounds() const { return bounds_.Range(); }
    // The fill and z range every ground of the group shows, written once per change for all of them.
    std::shared_ptr<const platform::MaterialPropertyBlock> GroundValues() const { return groundValues_; }

    // --- Read access for the overlays and tests
    // The members in the order they joined.
    std::vector<Diorama*> Dioramas() const;
    std::size_t MemberCount() const { return members_.Count(); }
    bool Contains(const Diorama& diorama) const { return members_.Contains(diorama); }
    std::vector<DioramaMergePart*> SpawnedParts() const;
    const DioramaDataRef& Data() const { return _currentData; }
    bool CanHarvest() const { return _canHarvest; }
    bool IsBoosted() const { return _isBoosted; }
    float NextProductionCooldown() const { return _nextProductionCooldown; }
    float CurrentFill() const { return _currentFill; }
    bool CanShowPopup() const { return _canShowPopup; }
    const glm::vec3& CurrentCenter() const { return _currentCenter; }
    int CurrentLevel() const { return _currentLevel; }
    int CurrentProductivity() const { return currentProductivity_; }
    float CurrentSpeedProduction() const { return currentSpeedProduction_; }
    // The grid of the farm the group was made on (else the current farm's).
    GridManager* Grid() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnSpawn() override;
    void OnRelease() override;
    void OnUpdate() override;
    // Pushes bounds widened by single joins of this frame to the ground visuals, once, before drawing.
    void OnLateUpdate() override;

private:
    friend class DioramaGroupManager;

    // --- Production
    void SetCurrentLevel(int level);
    void ProduceResource();
    void SpeedUpProduction();
    void OnUpgrade(Type type, std::int32_t level);
    void ControllerStateChanged(GameState state);
    void ShowPopup(bool show);
    bool PopupShown() const;

    // --- Membership
    // Leaving without the follow-up updates: used while members move to another group, which calls
    // FinishRemovals once on each group they left.
    bool Detach(Diorama& diorama);
    void FinishRemovals();
    // A group whose members all join here, with its bounds and position sum taken before it emptied.
    struct AdoptedGroup {
        DioramaGroup* group;
        glm::vec2 bounds;
        glm::vec3 positionSum;
        bool sumValid;
    };
    // Bulk moves ahead of AddDioramas, so that a group of N joining another costs O(N); returns the groups
    // whose members all come (their land pieces came along).
    std::vector<AdoptedGroup> PrepareArrivals(const std::vector<Diorama*>& dioramas);
    // The rest of AddDioramas when whole groups were adopted: pieces and fillers only around the other
    // arrivals (`placed`), bounds and popup from those of the parts.
    void JoinAdoptedGroups(const std::vector<AdoptedGroup>& adopted, const std::vector<Diorama*>& placed,
                           glm::vec2 bounds, bool sumValid, glm::vec3 sum);
    // AddDioramas for a diorama whose connected set is this group and itself (the manager checks that):
    // the same result, with the work limited to what the newcomer changes.
    void AddSingleDiorama(Diorama& diorama);
    void PushWidenedBounds();
    void TrySplitGroup();
    void UpdateDioramas();
    void UpdateBounds();
    void UpdateShader();
    void UpdatePopupPosition();
    // The popup over the average of the members' positions.
    void PlacePopupAtAverage();
    void ReleaseSelf();

    GroupMembers members_;
    GroupLandPieces pieces_{*this};
    // The z range, and the members' positions summed by the last popup placement.
    GroupBounds bounds_;
    // Whether every member was synchronised with the current bounds since the last one left.
    bool membersSynced_ = false;
    bool widenedBoundsPending_ = false;

    DioramaDataRef _currentData;
    platform::Handle<GridManager> _gridManager;
    bool _isBoosted = false;
    float _boostTimer = 0.f;
    bool _canHarvest = false;
    float _nextProductionCooldown = 0.f;
    float _currentFill = 0.f;
    std::shared_ptr<platform::MaterialPropertyBlock> groundValues_ = std::make_shared<platform::MaterialPropertyBlock>();
    glm::vec3 _currentCenter{0.f};
    bool _canShowPopup = false;
    int _currentLevel = 0;
    int currentProductivity_ = 0;
    float currentSpeedProduction_ = 0.f;
    platform::RoutineHandle boostRoutine_;
    platform::SubscriptionId upgradeSub_ = 0;
    platform::SubscriptionId stateSub_ = 0;
    platform::Handle<UpgradeManager> upgradeSource_;
    platform::Handle<GameManager> stateSource_;
};

}  // namespace Agrimo
