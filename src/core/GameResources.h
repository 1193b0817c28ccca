// Registry of the authored records: the money and experience "resources", every producible resource, the
// inventory bar's land buttons and the farm templates in play order. Read from anywhere; never changed
// after the scene was built.
#pragma once

#include "core/DioramaData.h"
#include "core/FarmObjectList.h"
#include "core/ResourceData.h"

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/core/Template.h"

#include <string_view>
#include <vector>

namespace Agrimo {

class GameResources : public platform::Component, public platform::GlobalInstance<GameResources> {
public:
    struct Authored {
        ResourceDataRef moneyData;
        ResourceDataRef xpData;
        std::vector<ResourceDataRef> resources;
        std::vector<FarmObjectList> farmObjects;
        std::vector<platform::TemplateRef> farms;
    };

    GameResources() = default;
    explicit GameResources(Authored authored) : a_(std::move(authored)) {}

    const ResourceDataRef& Money() const { return a_.moneyData; }
    const ResourceDataRef& Xp() const { return a_.xpData; }
    const std::vector<ResourceDataRef>& Resources() const { return a_.resources; }
    const std::vector<FarmObjectList>& FarmObjects() const { return a_.farmObjects; }
    const std::vector<platform::TemplateRef>& Farms() const { return a_.farms; }

    // First resource with exactly this ID (ordinal comparison); empty when none has it.
    ResourceDataRef GetResourceById(std::string_view id) const;
    // Land record of the first bar entry of this kind; empty when the kind has no entry.
    DioramaDataRef GetFarmButtonDataById(Type type) const;

protected:
    void OnCreate() override { SetInstance(this); }
    void OnDestroy() override { ClearInstance(this); }

private:
    Authored a_;
};

}  // namespace Agrimo
