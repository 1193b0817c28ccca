// An authored resource: what one unit earns in a request reward and the experience it gives when produced,
// with its icon and the template of its flying item. Records are immutable and shared; saves refer to them
// by ID, so the ID is part of the save format.
#pragma once

#include "platform/core/Template.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Agrimo {

class ResourceData {
public:
    struct Authored {
        std::string id;
        std::int64_t moneyValue = 0;
        std::int32_t expValue = 0;
        std::string icon;
        platform::TemplateRef poolPrefab;  // flying item
    };

    explicit ResourceData(Authored authored) : a_(std::move(authored)) {}

    const std::string& ID() const { return a_.id; }
    std::int64_t MoneyValue() const { return a_.moneyValue; }
    std::int32_t ExpValue() const { return a_.expValue; }
    const std::string& Icon() const { return a_.icon; }
    const platform::TemplateRef& PoolPrefab() const { return a_.poolPrefab; }

private:
    Authored a_;
};

using ResourceDataRef = std::shared_ptr<const ResourceData>;

}  // namespace Agrimo
