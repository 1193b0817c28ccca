// A land piece of one land kind on the farm's grid: a grid object that produces items when its group
// harvests, shows the group's production on its ground, changes render layer while dragged, and settles its
// payment (from stock or with money) when it is first put down. Spawned from and released to the pool.
#pragma once

#include "core/DioramaData.h"
#include "grid/GridObject.h"
#include "platform/core/Handle.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class MaterialPropertyBlock;
class ParticleEffect;
class SceneObject;
}  // namespace platform

namespace Agrimo {
class DioramaAnimation;
class DioramaGroup;
class DioramaMergePart;
class GroundAnimation;
class DioramaView;
class GroupLandPieces;
class GroupMembers;
}  // namespace Agrimo

class Diorama : public Agrimo::GridObject {
public:
    // Chance that one produced item is the land kind's rare resource.
    static constexpr float RareResourceDropRate = 0.05f;
    // Hold time after which a placed piece shows its hold arrow.
    static constexpr float HoldArrowDelay = 0.2f;

    // --- Authored
    platform::Handle<platform::ParticleEffect> dustEndDragFX;
    Agrimo::DioramaDataRef landData;
    platform::Handle<Agrimo::DioramaAnimation> animator;
    platform::Handle<Agrimo::GroundAnimation> meshProgress;
    platform::Handle<platform::SceneObject> parentToChangeLayerOnDrag;
    platform::Handle<Agrimo::DioramaView> overlay;

    // True from the drag out of the inventory bar until the piece is put down and paid for.
    bool FromInventory() const { return fromInventory_; }
    void SetFromInventory(bool value) {
        fromInventory_ = value;
        if (value) PauseUpdates(false);
    }

    const std::string& ID() const;
    const Agrimo::DioramaDataRef& LandData() const { return landData; }
    const Agrimo::ResourceDataRef& Resource() const;
    std::int64_t Price() const;
    float MinZ() const;
    float MaxZ() const;
    const glm::vec3& InitialScale() const { return _initialScale; }

    // Called by the inventory bar right after it spawned the piece under the finger that pulled it out
    // (PrimaryPointer: the finger of the press in progress); that finger carries the piece from now on.
    void SpawnFromInventory(int finger = PrimaryPointer);
    // Back into the stock (and to the pool). inGame: the selection is cleared first.
    void GoToInventory(bool inGame);
    // This piece's share of one harvest: one resource item of count productivity (rare with
    // RareResourceDropRate) and one experience item, each booked on arrival.
    void ProduceResource(int productivity);
    // Joins group (also straight from another group): under its object, following its ground values.
    void AddGroup(Agrimo::DioramaGroup& group);
    // Only when group is this piece's group: leaves it and goes under the group manager.
    void RemoveGroup(Agrimo::DioramaGroup& group);
    // Passes the group's z range to the ground visual.
    void Sync();
    // Sets the ground visual's own fill (a piece in a group shows the group's instead).
    void UpdateGroundAnimation(float fillValue);
    // Lets the ground visual follow the group's shared fill and z range (null: stop, keeping the look).
    void FollowGroundValues(std::shared_ptr<const platform::MaterialPropertyBlock> values);
    // A visited mark for searches over many dioramas (connected sets, arrival lists): each search takes a
    // new number and marks what it reached, so that it builds no set.
    static std::uint64_t NewSearchMark();
    std::uint64_t SearchMark() const { return searchMark_; }
    void SetSearchMark(std::uint64_t mark) { searchMark_ = mark; }
    void ForceUpdate();
    void OnBoost(bool isBoosted);

    void OnTap() override;

protected:
    void OnCreate() override;
    void OnSpawn() override;
    void OnRelease() override;
    void OnBeginDrag() override;
    void OnDrag(const glm::vec3& position) override;
    void OnEndDrag() override;
    void OnInitialise() override;
    void OnStateChanged(Agrimo::State newState) override;
    void OnUpdate() override;
    // Waits each frame for the release of a touch that began on the inventory bar.
    bool KeepsUpdating() const override { return fromInventory_; }

private:
    friend class Agrimo::DioramaGroup;
    friend class Agrimo::GroupLandPieces;
    friend class Agrimo::GroupMembers;

    static void SetLayerRecursively(platform::SceneObject& obj, int layer);
    void CheckBuyOrInventory();

    glm::vec3 _initialScale{1.f};
    bool fromInventory_ = false;
    std::uint64_t searchMark_ = 0;
    std::size_t groupSlot_ = 0;  // its place in its group's member list (checked against the list)
    // The group's land pieces that join this diorama; they go with it when its whole group is adopted.
    std::vector<platform::Handle<Agrimo::DioramaMergePart>> groupParts_;
};
