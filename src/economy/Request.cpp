/*
 * A request keeps its claimable state current by checking its targets again at every stock change
 * it is told of. Payment has two halves: booking puts the whole reward into the farm's money at
 * once, and the flying items afterwards only make their shares visible. Booking may happen ahead
 * of ClaimReward, which books by itself if nobody has.
 */
#include "economy/Request.h"

#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "dioramas/ItemObject.h"
#include "economy/ExperienceManager.h"
#include "economy/Inventory.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/pool/ObjectPool.h"

namespace Agrimo {

namespace {

Inventory* GameInventory() {
    auto* gm = GameManager::Instance();
    return gm ? gm->GetInventory() : nullptr;
}

void ShowOnCurrentFarm(std::int64_t amount) {
    if (Farm* farm = Farm::Current()) farm->ShowMoney(amount);
}

}  // namespace

// The subscribed handler holds a raw pointer to this request, so it must be gone before the
// request is.
Request::~Request() { StopWatching(); }

void Request::ActivateMission() {
    // Dropping the old subscription first keeps a second activation from leaving two handlers
    // behind.
    StopWatching();
    Inventory* inventory = GameInventory();
    if (!inventory) return;
    inventory_ = platform::Handle<Inventory>(inventory);
    resourceSub_ = inventory->ResourceChanged.Subscribe(
        [this](const ResourceData&, std::int32_t) { claimable_ = CheckCompleteRequest(); });
    // The event only reports later changes, so stock that is already there needs this first check.
    claimable_ = CheckCompleteRequest();
}

void Request::StopWatching() {
    if (Inventory* inventory = inventory_.Get(); inventory && resourceSub_) inventory->ResourceChanged.Unsubscribe(resourceSub_);
    resourceSub_ = 0;
    inventory_.Reset();
}

bool Request::CheckCompleteRequest() const {
    const Inventory* inventory = inventory_ ? inventory_.Get() : GameInventory();
    for (const auto& target : Targets()) {
        if (!target.resourceData) continue;
        // The shown count decides, not the booked one: with 10 booked and 4 still flying, a target
        // of 8 is not met yet. Without an inventory the count is 0.
        const std::int32_t have = inventory ? inventory->ShownResourceCount(target.resourceData->ID()) : 0;
        if (have < target.count) return false;
    }
    return true;
}

void Request::BookClaim() {
    if (claimBooked_) return;
    // Set before the farm and the callback are called, so a call that comes back in here returns
    // at once.
    claimBooked_ = true;
    if (Farm* farm = Farm::Current()) farm->BookMoney(Reward());
    // Moved into a local so that the callback runs once and what it captured is released
    // afterwards; a moved-from function has no defined content, hence the reset below.
    if (auto booking = std::move(claimBooking_)) booking();
    claimBooking_ = nullptr;
}

void Request::ClaimReward(const platform::Transform& spawn) {
    BookClaim();
    const std::vector<std::int64_t> parts = ExperienceManager::SplitReward(Reward());
    auto* resources = GameResources::Instance();
    auto* gm = GameManager::Instance();
    ItemTarget* counter = gm ? gm->MoneyCounter() : nullptr;
    const platform::TemplateRef* prefab = resources && resources->Money() ? &resources->Money()->PoolPrefab() : nullptr;
    for (std::int64_t amount : parts) {
        ItemObject* item = nullptr;
        if (prefab && *prefab && counter) {
            auto& pool = spawn.Owner().GetEngine().GetService<platform::ObjectPool>();
            platform::SceneObject& object = pool.Spawn(*prefab, spawn.Position(), glm::quat(1.f, 0.f, 0.f, 0.f));
            item = object.GetComponent<ItemObject>();
            // An object without the item component cannot carry money, so it goes back and its
            // share shows at once.
            if (!item) pool.Release(object);
        }
        if (item) {
            // The callback captures the amount alone, so it still works when this request is gone
            // by the time the item arrives.
            item->MoveTo(*counter, [amount] { ShowOnCurrentFarm(amount); });
        } else {
            // Without a flying item to carry it (a scene without the HUD), the money shows at once.
            ShowOnCurrentFarm(amount);
        }
    }
    StopWatching();
}

}  // namespace Agrimo
