// One open customer request as shown on a card: it watches the stock to know when it can be claimed and pays
// its reward as flying money items. Not saved itself; its save entry lives in the request manager's record.
#pragma once

#include "economy/RequestInfo.h"

#include "platform/core/Handle.h"
#include "platform/events/Event.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class Transform;
}

namespace Agrimo {

class Inventory;

class Request {
public:
    explicit Request(RequestInfo info) : info_(std::move(info)) {}
    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    const std::vector<RequestInfo::Request>& Targets() const { return info_.CurrenciesCost(); }
    std::int32_t Reward() const { return info_.MoneyReward(); }
    bool Vip() const { return info_.IsVip(); }
    bool Claimable() const { return claimable_; }

    // Starts watching the game's inventory; pairs with ClaimReward (or the request's end).
    void ActivateMission();
    // True when the stock covers every target (always for a request without targets).
    bool CheckCompleteRequest() const;
    // What the request manager books when this request is claimed (its slot's next request, the counter).
    void SetClaimBooking(std::function<void()> booking) { claimBooking_ = std::move(booking); }
    // Books the claim at the moment it is made: the reward goes into the current farm's money (kept off the
    // counter until its coins arrive) and the manager's booking runs. Once; later calls do nothing.
    void BookClaim();
    bool ClaimBooked() const { return claimBooked_; }
    // Books the claim if that has not happened, then sends the reward as money items flying from spawn to
    // the money counter, which shows each share as it arrives. Then stops watching the inventory.
    void ClaimReward(const platform::Transform& spawn);

private:
    void StopWatching();

    RequestInfo info_;
    bool claimable_ = false;
    bool claimBooked_ = false;
    std::function<void()> claimBooking_;
    platform::Handle<Inventory> inventory_;
    platform::SubscriptionId resourceSub_ = 0;
};

}  // namespace Agrimo
