/*
 * Each open request exists twice: as an entry in the save record and as a card on the panel, tied
 * together by the slot number. A claim runs in two steps. BookClaim replaces the saved entry and
 * keeps the next request aside in bookedNext_, then OnRequestCompleted takes the old card down and
 * shows that one. New requests draw on the resource lists and level that OnLevelUp refreshes, so
 * it has to run before slots are filled. While the tutorial runs, loading only stores the record,
 * and the tutorial's steps decide what is shown.
 */
#include "economy/RequestManager.h"

#include "core/Farm.h"
#include "core/GameManager.h"
#include "core/GameResources.h"
#include "core/PlayEvents.h"
#include "core/SaturatingMath.h"
#include "core/SaveManager.h"
#include "core/Tutorial.h"
#include "economy/ExperienceManager.h"
#include "economy/Request.h"
#include "economy/RequestBoard.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <memory>

namespace Agrimo {

namespace {

RequestBoard* Panel() {
    auto* gm = GameManager::Instance();
    return gm ? gm->GetRequestBoard() : nullptr;
}

ExperienceManager* Experience() {
    auto* gm = GameManager::Instance();
    return gm ? gm->GetExperienceManager() : nullptr;
}

}  // namespace

void RequestManager::OnCreate() {
    if (ExperienceManager* xp = Experience()) {
        // The handle lets OnDestroy unsubscribe from this same object, whatever Experience()
        // returns by then.
        experience_ = platform::Handle<ExperienceManager>(xp);
        levelUpSub_ = xp->OnLevelUp.Subscribe(*this, [this](std::int32_t level) { OnLevelUp(level); });
    }
    if (Tutorial* tutorial = Tutorial::Instance()) {
        onboarding_ = platform::Handle<Tutorial>(tutorial);
        stepSub_ = tutorial->OnBoardingStepStarted.Subscribe(*this, [this](int step) { BoardingStepStarted(step); });
    }
}

void RequestManager::OnDestroy() {
    if (auto* xp = experience_.Get()) xp->OnLevelUp.Unsubscribe(levelUpSub_);
    if (auto* tutorial = onboarding_.Get()) tutorial->OnBoardingStepStarted.Unsubscribe(stepSub_);
    // The cards show this farm's requests and call back into this manager. At a farm switch the next farm
    // has already put its own cards up by the time this one is gone: those stay.
    const Farm* current = Farm::Current();
    // With no current farm, or one without a request manager, nothing has replaced this one and
    // the panel is cleared.
    const bool replaced = current && current->GetRequestManager() && current->GetRequestManager() != this;
    if (RequestBoard* panel = Panel(); panel && !replaced) panel->Clear();
}

void RequestManager::OnLevelUp(std::int32_t level) {
    _currentLevel = level;
    ExperienceManager* xp = Experience();
    // Without an experience manager both lists end up empty, and CreateNewRequest then gives
    // nothing.
    _baseResources = xp ? xp->GetAvailableBaseResources() : std::vector<ResourceDataRef>{};
    _rareResources = xp ? xp->GetAvailableRareResources() : std::vector<ResourceDataRef>{};
    // A land kind without a rare resource gives an empty entry; it cannot be asked for.
    auto empty = [](const ResourceDataRef& r) { return !r; };
    // Empty entries must go because CreateNewRequest reads the id of whatever it picks. Removal
    // also closes the gaps, and the position in the list sets the amount asked for: in A, empty, C
    // the last one moves from position 2 to 1.
    _baseResources.erase(std::remove_if(_baseResources.begin(), _baseResources.end(), empty), _baseResources.end());
    _rareResources.erase(std::remove_if(_rareResources.begin(), _rareResources.end(), empty), _rareResources.end());
}

void RequestManager::LoadData(Data& data) {
    _data = &data;
    // Requests kept aside are not lost with this: CreateNewRequest has already put each one's
    // entry in the record it was made for.
    bookedNext_.clear();
    ExperienceManager* xp = Experience();
    // Has to come before the slots are filled, since it loads the lists and level that new
    // requests are made from.
    OnLevelUp(xp ? xp->CurrentLevel() : 0);
    if (RequestBoard* panel = Panel()) panel->Clear();
    if (Tutorial* tutorial = Tutorial::Instance();
        tutorial && !tutorial->skipOnboarding && tutorial->GetCurrentStep() < Tutorial::OnBoardingCompleted) {
        // The record is already set, so the tutorial's steps can work with it; its last step does
        // the two calls below.
        return;
    }
    // Rebuilding comes first because it removes unusable entries, and the slots they held are then
    // filled in the same pass.
    ShowSavedRequests();
    FillEmptySlots();
}

void RequestManager::ShowSavedRequests() {
    auto* resources = GameResources::Instance();
    std::vector<CurrentRequestData>& saved = _data->createdRequests;
    std::vector<bool> slotTaken(MaxNumberOfRequestAtSameTime, false);
    for (auto entry = saved.begin(); entry != saved.end();) {
        // The range is tested before the slot is used as an index. Of two usable entries for one
        // slot the first wins: slots 1, 1 and 4 leave only the first entry.
        const bool badSlot = entry->index < 0 || entry->index >= MaxNumberOfRequestAtSameTime ||
                             slotTaken[static_cast<std::size_t>(entry->index)];
        std::vector<RequestInfo::Request> targets;
        for (auto target = entry->requests.begin(); target != entry->requests.end();) {
            ResourceDataRef resource = resources ? resources->GetResourceById(target->resourceId) : nullptr;
            if (!resource) {
                platform::Log::Warning("saved request in slot {} asks for unknown resource '{}'; target dropped",
                                       entry->index, target->resourceId);
                // The target leaves the record too, so the request comes back with fewer targets
                // and a reward counted from those that remain. erase returns the next target, so
                // this path does not advance.
                target = entry->requests.erase(target);
                continue;
            }
            targets.push_back({std::move(resource), target->count});
            ++target;
        }
        if (badSlot || targets.empty()) {
            // Its slot gets a new request below.
            platform::Log::Warning("saved request in slot {} dropped ({})", entry->index,
                                   badSlot ? "slot outside the panel or taken" : "no target left");
            entry = saved.erase(entry);
            continue;
        }
        // Marked only once the entry is known to be usable, so a dropped entry does not block a
        // later one for the same slot.
        slotTaken[static_cast<std::size_t>(entry->index)] = true;
        const int slot = entry->index;
        const bool vip = entry->isVip;
        // Advanced here, after the slot and VIP flag are copied, because the skip below would
        // otherwise stay on this entry for good.
        ++entry;
        // A slot that already shows a card keeps it (the request that replaced a claimed one is its entry).
        if (RequestBoard* panel = Panel(); panel && panel->Has(slot)) continue;
        RequestInfo info = requestInfoTemplate;
        info.Init(std::move(targets), vip);
        ShowRequest(std::move(info), slot);
    }
}

bool RequestManager::HasSavedEntry(int slot) const {
    // Reads the record without a check, so a caller must have made sure that one is loaded.
    return std::any_of(_data->createdRequests.begin(), _data->createdRequests.end(),
                       [slot](const CurrentRequestData& e) { return e.index == slot; });
}

void RequestManager::FillEmptySlots() {
    RequestBoard* panel = Panel();
    for (int slot = 0; slot < MaxNumberOfRequestAtSameTime; ++slot) {
        // A saved entry without a card also counts as filled; creating a request there would give
        // the slot two entries. Without a panel the entries alone decide.
        if (HasSavedEntry(slot) || (panel && panel->Has(slot))) continue;
        if (std::optional<RequestInfo> info = CreateNewRequest(slot)) ShowRequest(std::move(*info), slot);
    }
}

void RequestManager::ShowRequest(RequestInfo info, int slot) {
    auto request = std::make_shared<Request>(std::move(info));
    // A handle instead of a plain pointer, as the panel may keep the card longer than this manager
    // lives.
    platform::Handle<RequestManager> manager(this);
    request->SetClaimBooking([manager, slot] {
        if (RequestManager* m = manager.Get()) m->BookClaim(slot);
    });
    // Activated before it is handed over, so the panel receives a request whose claimable state is
    // already worked out. Without a panel the request ends with this method, and its destructor
    // stops the watching.
    request->ActivateMission();
    if (RequestBoard* panel = Panel()) {
        platform::Handle<RequestManager> self(this);
        panel->Add(std::move(request), slot, [self](int index) {
            if (RequestManager* manager = self.Get()) manager->OnRequestCompleted(index);
        });
    }
}

std::int32_t RequestManager::GetCountByTier(int tier, bool vip) {
    // Each step down the list costs two levels. At level 5, tier 1 gives t = 3, so a normal amount
    // is drawn from 5 up to but not including 40, and a VIP one from 3 up to but not including 20.
    // At level 1 the same tier gives t = -1 and upper bounds of 0 and 0, so the minimums 5 and 3
    // are returned.
    const int t = SaturatingSub(_currentLevel, SaturatingMul(2, tier));
    const int lower = vip ? VipMinimumCount : NormalMinimumCount;
    const int upper = vip ? SaturatingAdd(RareResourceBaseCost, SaturatingMul(RareResourceBonusCostPerLevel, t))
                          : SaturatingAdd(NormalResourceBaseCost, SaturatingMul(NormalResourceBonusCostPerLevel, t));
    if (upper <= lower) return lower;
    return GetEngine().GetRandom().Range(lower, upper);
}

std::optional<RequestInfo> RequestManager::CreateNewRequest(int index) {
    if (!_data || _baseResources.empty()) return std::nullopt;
    platform::Random& random = GetEngine().GetRandom();
    RequestInfo info = requestInfoTemplate;
    CurrentRequestData entry;
    std::vector<RequestInfo::Request> targets;

    // The number is drawn before the other conditions are looked at, so it is used up even where
    // no VIP request is possible. The counter must be above 10, so 11 is the first value that
    // allows one.
    const float vipDraw = random.Range(0.f, 1.f);
    // Without a rare resource to ask for, a VIP draw gives a normal request.
    const bool vip = vipDraw <= VipChance && NextRequestIndex() > MinNumberOfRequestClaimedBeforeVip &&
                     !_rareResources.empty();
    if (vip) {
        // The position picked is also the tier, so rare resources further down the list are asked
        // for in smaller ranges.
        const int i = random.Range(0, static_cast<int>(_rareResources.size()));
        targets.push_back({_rareResources[static_cast<std::size_t>(i)], GetCountByTier(i, true)});
    } else {
        const int most = std::min(MaxNumberOfResourcesPerRequest, static_cast<int>(_baseResources.size()));
        // The upper bound is exclusive, hence the + 1: five base resources give 1 to 3 targets,
        // two give 1 or 2.
        const int n = random.Range(1, most + 1);
        // Picks are taken out of a copy, so no list position is used twice and the unlocked list
        // stays whole.
        std::vector<ResourceDataRef> working = _baseResources;
        for (int k = 0; k < n && !working.empty(); ++k) {
            const int pick = random.Range(0, static_cast<int>(working.size()));
            ResourceDataRef resource = working[static_cast<std::size_t>(pick)];
            // The tier is the first position of the resource in the working list at this moment.
            const auto first = std::find(working.begin(), working.end(), resource);
            // Earlier picks shift the tiers: from A, B, C, picking B gives tier 1, and C picked
            // next also has tier 1, because only A is still ahead of it.
            const int tier = static_cast<int>(first - working.begin());
            targets.push_back({resource, GetCountByTier(tier, false)});
            working.erase(working.begin() + pick);
        }
    }
    // The entry is filled before the targets are moved into the request below, which leaves the
    // list unusable.
    for (const auto& target : targets) entry.requests.push_back({target.resourceData->ID(), target.count});
    entry.isVip = vip;
    entry.index = index;
    info.Init(std::move(targets), vip);
    _data->createdRequests.push_back(std::move(entry));
    return info;
}

void RequestManager::BookClaim(int index) {
    // A key in the map means this slot's claim is booked and its old card is still up, even if no
    // next request could be made. A second pass would delete the new request's entry and raise the
    // counter twice.
    if (!_data || bookedNext_.count(index)) return;
    // Sent before the counter is raised: at 12 the event carries 8.
    PlayEvents::Raise(&PlayEvents::RequestClaimed, SaturatingSub(NextRequestIndex(), 4));
    auto& saved = _data->createdRequests;
    auto it = std::find_if(saved.begin(), saved.end(), [index](const CurrentRequestData& e) { return e.index == index; });
    // The old entry goes before the new one with the same slot is appended, so a slot keeps one
    // entry. The tutorial's first request has none, so finding nothing is normal.
    if (it != saved.end()) saved.erase(it);
    // The counter still has its old value here: a claim made at 10 cannot bring a VIP request, one
    // made at 11 can.
    bookedNext_[index] = CreateNewRequest(index);
    SetNextRequestIndex(SaturatingAdd(NextRequestIndex(), 1));
    // Asked for last, so that one save covers the removed entry, the new one and the raised
    // counter.
    Corvel::SaveManager::Save(false);
}

void RequestManager::OnRequestCompleted(int index) {
    if (!_data) return;
    if (!bookedNext_.count(index)) BookClaim(index);
    std::optional<RequestInfo> next = std::move(bookedNext_[index]);
    // Frees the slot for its next claim; with the key left in, BookClaim would refuse it.
    bookedNext_.erase(index);
    // The old card has to leave first, because Add keeps a card that is already in the slot and
    // drops the new one.
    if (RequestBoard* panel = Panel()) panel->Remove(index);
    if (next) ShowRequest(std::move(*next), index);
}

void RequestManager::BoardingStepStarted(int step) {
    if (!_data) return;
    RequestBoard* panel = Panel();
    switch (step) {
        case Tutorial::ShowTapToSpeed:
            // Shown from a copy of the authored request and without an entry in the record.
            ShowRequest(firstRequest, 0);
            SetNextRequestIndex(SaturatingAdd(NextRequestIndex(), 1));
            break;
        case Tutorial::ShowClearFirstOrder:
            // A restart in this step finds no card (saved requests wait for the tutorial's end): the first
            // request comes back so the step can be finished. The counter was raised when it was first shown.
            if (panel && !panel->Has(0)) ShowRequest(firstRequest, 0);
            break;
        case Tutorial::OnBoardingCompleted:
            // Saved requests wait for the tutorial's end: after a restart in its last step they are rebuilt
            // here, in the slots that show no card, so no request is lost and no slot gets a second entry.
            ShowSavedRequests();
            FillEmptySlots();
            break;
        default:
            break;
    }
}

}  // namespace Agrimo
