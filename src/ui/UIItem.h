// A HUD counter of one resource: its icon and its amount (the money counter is one). Flying items aim at
// its icon and make it punch when they arrive.
#pragma once

#include "core/ResourceData.h"

#include "platform/core/Component.h"

#include <cstdint>
#include <string>

namespace Agrimo {

class UIItem : public platform::Component {
public:
    const ResourceDataRef& Resource() const { return _resource; }
    // The same record again changes nothing; an empty one is stored and leaves the icon as it is.
    void SetResource(ResourceDataRef resource);
    std::int64_t Count() const { return _count; }
    void SetCount(std::int64_t value);

    // Shown texts, until the text labels of the UI toolkit take them.
    const std::string& CountText() const { return countText_; }
    const std::string& IconSprite() const { return iconSprite_; }

private:
    ResourceDataRef _resource;
    std::int64_t _count = 0;
    std::string countText_ = "0";
    std::string iconSprite_;
};

}  // namespace Agrimo
