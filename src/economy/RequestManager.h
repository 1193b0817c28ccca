// The current farm's customer requests: keeps four requests open (slots 0 to 3), generates new ones from the
// resources unlocked at the player's level, replaces a claimed one in its slot and shows the tutorial's first
// request. Comes with the farm's template; its record lives inside the save container.
#pragma once

#include "core/ResourceData.h"
#include "core/SaveRecords.h"
#include "economy/RequestInfo.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Agrimo {

class ExperienceManager;
class Tutorial;

class RequestManager : public platform::Component {
public:
    using Data = RequestManagerData;

    static constexpr int MaxNumberOfRequestAtSameTime = 4;
    static constexpr int MaxNumberOfResourcesPerRequest = 3;
    static constexpr int NormalResourceBaseCost = 10;
    static constexpr int NormalResourceBonusCostPerLevel = 10;
    static constexpr int RareResourceBaseCost = 5;
    static constexpr int RareResourceBonusCostPerLevel = 5;
    static constexpr int MinNumberOfRequestClaimedBeforeVip = 10;
    static constexpr float VipChance = 0.15f;
    static constexpr int NormalMinimumCount = 5;
    static constexpr int VipMinimumCount = 3;

    RequestManager() = default;
    RequestManager(RequestInfo requestTemplate, RequestInfo tutorialRequest)
        : requestInfoTemplate(std::move(requestTemplate)), firstRequest(std::move(tutorialRequest)) {}

    // Keeps the farm's record and shows its requests (or new ones), unless the tutorial still runs.
    void LoadData(Data& data);
    Data* GetData() const { return _data; }

    // Handlers: the experience manager's level-up, the tutorial's step start, and the completion action
    // handed to the panel with each request (called once the card was claimed).
    void OnLevelUp(std::int32_t level);
    void BoardingStepStarted(int step);
    // The claim of the request in slot index, booked the moment it is made: analytics, its saved entry out,
    // the slot's next request created and saved, the counter raised. The panel shows the next request when
    // the claimed card is gone (OnRequestCompleted).
    void BookClaim(int index);
    // The claimed card has left: its slot shows the next request (booked first if that had not happened).
    void OnRequestCompleted(int index);

    // A new random request for a slot, with its save entry appended to the record; nothing when no resource
    // is unlocked to ask for.
    std::optional<RequestInfo> CreateNewRequest(int index);
    // Amount of a target at list position `tier`; the lower bound when the range is empty (2 x tier above
    // the level), without drawing.
    std::int32_t GetCountByTier(int tier, bool vip);

    std::int32_t NextRequestIndex() const { return _data ? _data->nextRequestIndex : 0; }
    void SetNextRequestIndex(std::int32_t value) {
        if (_data) _data->nextRequestIndex = value;
    }
    const std::vector<ResourceDataRef>& BaseResources() const { return _baseResources; }
    const std::vector<ResourceDataRef>& RareResources() const { return _rareResources; }

    // Authored: the template copied for every request, and the tutorial's first request.
    RequestInfo requestInfoTemplate;
    RequestInfo firstRequest;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowRequest(RequestInfo info, int slot);
    // Next requests booked by a claim, by slot, until their card is shown.
    std::map<int, std::optional<RequestInfo>> bookedNext_;
    // Rebuilds the saved requests; drops targets whose resource is gone and entries left without a target.
    void ShowSavedRequests();
    bool HasSavedEntry(int slot) const;
    // Creates and shows a request for every slot that shows no card and has no saved entry.
    void FillEmptySlots();

    std::vector<ResourceDataRef> _baseResources;
    std::vector<ResourceDataRef> _rareResources;
    std::int32_t _currentLevel = 0;
    Data* _data = nullptr;  // not owned: the record lives in the save container

    platform::Handle<ExperienceManager> experience_;
    platform::Handle<Tutorial> onboarding_;
    platform::SubscriptionId levelUpSub_ = 0;
    platform::SubscriptionId stepSub_ = 0;
};

}  // namespace Agrimo
