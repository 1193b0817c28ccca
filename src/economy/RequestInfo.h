// An authored request: the resources it asks for with their amounts, and whether it is a VIP request. The
// request manager copies a template of it for every request it generates.
#pragma once

#include "core/BaseScriptableObject.h"
#include "core/ResourceData.h"

#include <cstdint>
#include <vector>

namespace Agrimo {

class RequestInfo : public BaseScriptableObject {
public:
    struct Request {
        ResourceDataRef resourceData;
        std::int32_t count = 0;
    };

    RequestInfo() = default;
    RequestInfo(std::vector<Request> requests, bool vip) { Init(std::move(requests), vip); }

    void Init(std::vector<Request> requests, bool vip) {
        currenciesCost = std::move(requests);
        isVip = vip;
    }

    const std::vector<Request>& CurrenciesCost() const { return currenciesCost; }
    bool IsVip() const { return isVip; }
    // Sum of count x money value over the targets, accumulated in single precision and rounded to the
    // nearest integer, ties to even (the reward shown on the card must equal the money paid).
    std::int32_t MoneyReward() const;

    std::vector<Request> currenciesCost;
    bool isVip = false;
};

}  // namespace Agrimo
