/*
 * Carries a land piece through spawning, dragging, dropping, merging, harvesting and its return to
 * the pool. Beginning a drag takes the piece out of its group; dropping it sets the Placed state,
 * asks the group manager to merge it and settles the payment last. Taps go to the group, which
 * calls ProduceResource on its members when a harvest is ready. The group owns the member list,
 * while AddGroup and RemoveGroup here set only the piece's side: its group link, scene parent and
 * ground values. Authored parts and managers are tested at use, since they may be absent.
 */
#include "dioramas/Diorama.h"

#include "animation/DioramaAnimation.h"
#include "core/Farm.h"
#include "core/GameCues.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/ItemTarget.h"
#include "core/Layer.h"
#include "core/PlayEvents.h"
#include "dioramas/DioramaGroup.h"
#include "dioramas/DioramaGroupManager.h"
#include "dioramas/DioramaView.h"
#include "dioramas/GroundAnimation.h"
#include "dioramas/ItemObject.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"
#include "grid/GridObjectUnit.h"
#include "input/InputManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/PointerEventData.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tweens.h"

#include <limits>



namespace {
constexpr float kRespawnScaleDuration = 0.25f;

// Static because ID() returns a reference, which has to stay valid after the call when there is no
// land data.
const std::string& EmptyId() {
    static const std::string empty;
    return empty;
}

Agrimo::GameManager* Game() { return Agrimo::GameManager::Instance(); }

// Sends one item from position to target; onArrived shows the gain, which the caller booked already. Without
// an item template or a HUD target there is nothing to fly, and the gain shows at once.
void SendItem(platform::Engine& engine, const Agrimo::ResourceData* data, const glm::vec3& position,
              platform::SceneObject* target, int count, bool showCount, std::function<void()> onArrived) {
    const platform::TemplateRef tmpl = data ? data->PoolPrefab() : nullptr;
    if (!tmpl || !target) {
        onArrived();
        return;
    }
    auto& pool = engine.GetService<platform::ObjectPool>();
    platform::SceneObject& spawned = pool.Spawn(tmpl, position, glm::quat(1.f, 0.f, 0.f, 0.f));
    auto* item = spawned.GetComponent<Agrimo::ItemObject>();
    // A template without an ItemObject cannot fly, so the spawned object goes straight back to the
    // pool and the gain still shows.
    if (!item) {
        pool.Release(spawned);
        onArrived();
        return;
    }
    if (showCount) item->SetCount(count);
    item->MoveTo(*target, std::move(onArrived));
}
}  // namespace

const std::string& Diorama::ID() const { return landData ? landData->ID() : EmptyId(); }

const Agrimo::ResourceDataRef& Diorama::Resource() const {
    static const Agrimo::ResourceDataRef none;
    return landData ? landData->ResourceData() : none;
}

std::int64_t Diorama::Price() const { return landData ? landData->Price() : 0; }

// Without a ground visual the piece counts as a single point at its own z, so a group's bounds
// still take it in.
float Diorama::MinZ() const {
    const auto* ground = meshProgress.Get();
    return ground ? ground->MinZ() : GetTransform().Position().z;
}

float Diorama::MaxZ() const {
    const auto* ground = meshProgress.Get();
    return ground ? ground->MaxZ() : GetTransform().Position().z;
}

// --- Life

void Diorama::OnCreate() {
    // Taken before any respawn sets the scale to zero; OnSpawn grows the piece back to this size.
    _initialScale = GetTransform().LocalScale();
    if (auto* ui = overlay.Get()) ui->Init(*this);
}

void Diorama::OnSpawn() {
    GridObject::OnSpawn();
    // Only a piece that is already initialized grows in from zero and starts out dragged; the
    // units are linked to it in either case.
    if (IsInitialized) {
        GetTransform().SetLocalScale(glm::vec3(0.f));
        GetEngine().GetService<platform::Tweens>().Scale(GetSceneObject(), _initialScale, kRespawnScaleDuration);
        SetState(Agrimo::State::Dragged);
    }
    for (auto& unit : units) {
        if (auto* u = unit.Get()) u->SetParent(platform::Handle<GridObject>(this));
    }
    if (auto* a = animator.Get()) a->OnSpawn();
}

void Diorama::OnRelease() {
    GridObject::OnRelease();
    if (auto* a = animator.Get()) a->OnRelease();
    // A piece sent back while still in a group (a whole farm being cleared) leaves it here, so that no group
    // keeps a pooled piece and a reused piece starts without one.
    if (Agrimo::DioramaGroup* group = Group()) group->RemoveDiorama(*this);
}

void Diorama::OnStateChanged(Agrimo::State newState) {
    GridObject::OnStateChanged(newState);
    // False while the piece is still unpaid, so the overlay is told not to show its inventory part
    // until the piece has been put down.
    const bool showInventory = !fromInventory_;
    auto* ui = overlay.Get();
    switch (newState) {
        case Agrimo::State::Selected:
            if (ui) ui->ShowSelection(true, showInventory);
            break;
        case Agrimo::State::Dragged:
            if (auto* input = Agrimo::InputManager::Instance()) input->SetCurrentSelectedDiorama(this);
            if (ui) {
                ui->ShowHoldArrow(false);
                ui->ShowSelection(false, showInventory);
            }
            break;
        case Agrimo::State::Placed:
            if (ui) ui->ShowSelection(false, showInventory);
            break;
        case Agrimo::State::Inventory:
            break;
        default:
            throw Agrimo::ArgumentOutOfRange("newState");
    }
}

void Diorama::OnUpdate() {
    GridObject::OnUpdate();
    if (State() == Agrimo::State::Placed) {
        if (auto* ui = overlay.Get()) {
            if (HoldTime > HoldArrowDelay) {
                ui->ShowHoldArrow(true);
                // The fill runs down as the hold goes on: about 0.6 when the arrow appears at 0.2,
                // and 0 at a hold time of 0.5.
                ui->SetHoldFill(1.f - 2.f * HoldTime);
            } else {
                ui->ShowHoldArrow(false);
            }
        }
    }
    // The touch of a piece dragged out of the inventory bar began on the bar, so the piece never receives
    // that touch's release itself.
    if (fromInventory_ && FingerReleasedThisFrame()) {
        platform::PointerEventData e;
        e.position = FingerPosition();
        e.pressed = GetSceneObject().GetHandle();
        OnPointerUp(e);
    }
}

// --- Inventory

void Diorama::SpawnFromInventory(int finger) {
    // The flag is set before the state because OnStateChanged reads it, and setting it also
    // resumes updates, which OnUpdate needs to notice the finger's release.
    ResetRotation();
    SetFromInventory(true);
    HandFinger(finger);
    SetState(Agrimo::State::Dragged);
    SetTouching(true);
    OnBeginDrag();
}

void Diorama::GoToInventory(bool inGame) {
    if (inGame) {
        if (auto* input = Agrimo::InputManager::Instance()) input->SetCurrentSelectedDiorama(nullptr);
    }
    auto* game = Game();
    if (Agrimo::Inventory* inventory = game ? game->GetInventory() : nullptr) {
        inventory->AddLand(*this);
    } else {
        // With no inventory to take the piece, it is only returned to the pool and no stock is
        // added.
        GetEngine().GetService<platform::ObjectPool>().Release(GetSceneObject());
    }
}

// Settles the payment once per piece: stock is used first, money only when the stock has none of
// this land. The flag is cleared at the end, so moving the piece later costs nothing.
void Diorama::CheckBuyOrInventory() {
    if (!fromInventory_) return;
    auto* game = Game();
    Agrimo::Inventory* inventory = game ? game->GetInventory() : nullptr;
    const bool fromStock = inventory && inventory->TryRemoveLandFromInventory(ID());
    if (!fromStock) {
        if (Agrimo::Farm* farm = Agrimo::Farm::Current()) {
            // Money never goes below zero: a price above the balance takes what is there.
            const std::int64_t money = farm->Money();
            farm->SetMoney(money > Price() ? money - Price() : 0);
        }
        // Raised only when the piece did not come from stock.
        Agrimo::PlayEvents::Raise(&Agrimo::PlayEvents::LandBought, ID());
        Agrimo::GameCues::Raise(Agrimo::Cue::Purchase);
    }
    fromInventory_ = false;
}

// --- Production

void Diorama::ProduceResource(int productivity) {
    if (auto* a = animator.Get()) a->Produce();
    if (!landData) return;
    auto& engine = GetEngine();
    // One roll decides the whole share: with productivity 3 the piece gives three rare items or
    // three ordinary ones, never a mix.
    const bool rare = engine.GetRandom().Value() < RareResourceDropRate;
    const Agrimo::ResourceDataRef resource = rare ? landData->RareResourceData() : landData->ResourceData();
    // When the rolled resource is missing, the harvest gives no experience either, since the gain
    // is computed from that resource.
    if (!resource) return;
    const glm::vec3 position = GetTransform().Position();
    // The harvest is booked now, so a quit while the items fly loses nothing; their arrival only shows it.
    auto* game = Game();
    if (Agrimo::Inventory* inventory = game ? game->GetInventory() : nullptr) {
        inventory->BookResource(*resource, productivity);
    }
    // Booking comes before this call because SendItem may run the callback at once. The callback
    // captures values rather than this, as the piece can be back in the pool when the item lands,
    // and it looks the game up again for the same reason.
    SendItem(engine, resource.get(), position, game ? game->ItemsTarget() : nullptr, productivity, true,
             [resource, productivity] {
                 auto* arrivedIn = Game();
                 if (Agrimo::Inventory* inventory = arrivedIn ? arrivedIn->GetInventory() : nullptr) {
                     inventory->ShowResource(*resource, productivity);
                 }
             });

    auto* resources = Agrimo::GameResources::Instance();
    const Agrimo::ResourceData* xp = resources ? resources->Xp().get() : nullptr;
    Agrimo::ItemTarget* bar = game ? game->ExperienceBar() : nullptr;
    // Multiplied in 64 bits and then capped at the 32-bit maximum: 50000 times 50000 is
    // 2500000000, which is booked as 2147483647 instead of wrapping to a negative gain.
    const std::int64_t gain = static_cast<std::int64_t>(productivity) * resource->ExpValue();
    const auto xpGain = static_cast<std::int32_t>(
        gain > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max() : gain);
    // A handle instead of the pointer, so that the callback finds null if the bar is destroyed
    // while the item flies.
    platform::Handle<Agrimo::ItemTarget> barHandle(bar);
    if (Agrimo::ExperienceManager* experience = game ? game->GetExperienceManager() : nullptr) {
        experience->BookXP(xpGain);
    }
    SendItem(engine, xp, position, bar ? &bar->IconTransform().Owner() : nullptr, productivity, false,
             [xpGain, barHandle] {
                 auto* arrivedIn = Game();
                 if (Agrimo::ExperienceManager* experience = arrivedIn ? arrivedIn->GetExperienceManager() : nullptr) {
                     experience->ShowXP(xpGain);
                 }
                 if (Agrimo::ItemTarget* arrivedAt = barHandle.Get()) arrivedAt->AnimateIcon();
             });
}

void Diorama::OnBoost(bool isBoosted) {
    if (auto* a = animator.Get()) a->OnBoost(isBoosted);
}

// --- Group

void Diorama::OnTap() {
    // A tap on one member speeds up the whole group and harvests it when ready; a piece without a
    // group ignores the tap.
    if (Agrimo::DioramaGroup* group = Group()) group->OnTap();
}

// Does not add the piece to the group's member list; the group appends it there first and then
// calls this.
void Diorama::AddGroup(Agrimo::DioramaGroup& group) {
    SetGroup(platform::Handle<Agrimo::DioramaGroup>(&group));
    GetSceneObject().SetParent(&group.GetSceneObject());
    FollowGroundValues(group.GroundValues());
}

void Diorama::RemoveGroup(Agrimo::DioramaGroup& group) {
    // A piece that has already moved to another group keeps its new link, parent and ground values
    // when the old group lets go of it.
    if (Group() != &group) return;
    SetGroup(nullptr);
    FollowGroundValues(nullptr);
    auto* manager = Agrimo::DioramaGroupManager::Instance();
    // Pieces without a group wait under the manager, where a group taking in arrivals expects to
    // find them.
    GetSceneObject().SetParent(manager ? &manager->GetSceneObject() : nullptr);
}

void Diorama::Sync() {
    Agrimo::DioramaGroup* group = Group();
    auto* ground = meshProgress.Get();
    if (group && ground) ground->UpdateClampValue(group->CurrentBounds());
}

void Diorama::UpdateGroundAnimation(float fillValue) {
    if (auto* ground = meshProgress.Get()) ground->SetCurrentValue(fillValue);
}

void Diorama::FollowGroundValues(std::shared_ptr<const platform::MaterialPropertyBlock> values) {
    if (auto* ground = meshProgress.Get()) ground->FollowGroupValues(std::move(values));
}

// The first mark is 1, so a piece still holding the initial 0 never looks visited. A piece stores
// one mark only, so a second search started during the first would overwrite what that one
// reached.
std::uint64_t Diorama::NewSearchMark() {
    static std::uint64_t last = 0;
    return ++last;
}

void Diorama::ForceUpdate() { UpdateVisualAction.Raise(); }

// --- Drag

void Diorama::SetLayerRecursively(platform::SceneObject& obj, int layer) {
    obj.SetLayer(layer);
    for (std::size_t i = 0; i < obj.ChildCount(); ++i) SetLayerRecursively(obj.Child(i), layer);
}

void Diorama::OnBeginDrag() {
    BeginDragAction.Raise();
    if (auto* root = parentToChangeLayerOnDrag.Get()) SetLayerRecursively(*root, Agrimo::Layer::Drag());
    if (auto* a = animator.Get()) a->OnBeginDrag();
    // The group then closes up behind the piece: it releases itself if empty, or splits if the
    // remaining members are no longer connected.
    if (Agrimo::DioramaGroup* group = Group()) group->RemoveDiorama(*this);
}

void Diorama::OnDrag(const glm::vec3& position) {
    if (auto* a = animator.Get()) a->OnDrag(position);
}

void Diorama::OnEndDrag() {
    EndDragAction.Raise();
    if (auto* fx = dustEndDragFX.Get()) fx->Play();
    if (auto* a = animator.Get()) a->OnEndDrag();
    SetState(Agrimo::State::Placed);
    if (auto* manager = Agrimo::DioramaGroupManager::Instance()) manager->TryMergeDiorama(*this);
    // Tested after the merge, since the group's size is its result. A group of one is no merge,
    // and a piece dropped back on its old place stays silent.
    if (LandedOnNewPlace() && Group() && Group()->Dioramas().size() > 1)
        Agrimo::GameCues::Raise(Agrimo::Cue::Merge);
    if (auto* root = parentToChangeLayerOnDrag.Get()) SetLayerRecursively(*root, Agrimo::Layer::GridObject());
    // Comes last because it clears the flag that the state change above still reads.
    CheckBuyOrInventory();
}

// The units take their tiles before the merge, because groups find neighbours and judge occupancy
// through those tiles. Unlike a drop, this plays no cue and takes no payment.
void Diorama::OnInitialise() {
    for (auto& unit : units) {
        if (auto* u = unit.Get()) u->InitOnGrid(platform::Handle<GridObject>(this));
    }
    if (auto* manager = Agrimo::DioramaGroupManager::Instance()) manager->TryMergeDiorama(*this);
}
