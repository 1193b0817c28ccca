// A list of resource counters created on demand, one per resource, under a common parent that shows only
// while at least one counter exists. Counters stay (even at zero) until the list is destroyed.
#pragma once

#include "core/ResourceData.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace Agrimo {

class UIItem;

class UIItems : public platform::Component {
public:
    struct Authored {
        // Holds the counters.
        platform::Handle<platform::SceneObject> itemsParent;
        // A counter (an object with a UIItem), made under itemsParent for each new resource.
        platform::TemplateRef itemTemplate;
    };

    UIItems() = default;
    explicit UIItems(Authored authored) : a_(std::move(authored)) {}

    // Adds `count` to the resource's counter, making the counter first if there is none. Nullptr when the
    // template has no UIItem.
    UIItem* Add(const ResourceDataRef& data, std::int64_t count);
    // Takes `count` off an existing counter; a resource without a counter is ignored.
    void Remove(const ResourceData& data, std::int64_t count);
    // The resource's counter, made at zero if there is none.
    UIItem* Get(const ResourceDataRef& data);

    std::size_t Count() const { return _uiItems.size(); }
    const Authored& Parts() const { return a_; }

protected:
    void OnCreate() override;

private:
    Authored a_;
    std::map<std::string, platform::Handle<UIItem>, std::less<>> _uiItems;
};

}  // namespace Agrimo
