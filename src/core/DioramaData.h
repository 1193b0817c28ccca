// An authored land kind: its production cycle, its price, the resources it produces and the templates of its
// land piece and of the piece that joins two cells of a group. Immutable and shared; saves store the ID.
#pragma once

#include "core/ResourceData.h"
#include "core/Types.h"

#include "platform/core/Template.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Agrimo {

class DioramaData {
public:
    static constexpr float DefaultPopupHeight = 2.f;

    struct Authored {
        std::string id;
        Agrimo::Type type = Agrimo::Type::None;
        float productionTime = 0.f;
        std::int64_t price = 0;
        ResourceDataRef resourceData;
        ResourceDataRef rareResourceData;
        std::string icon;
        platform::TemplateRef poolPrefab;
        platform::TemplateRef mergeLandPrefab;
        // Cells of the land piece relative to its centre cell; one cell (0, 0) for most kinds.
        std::vector<glm::ivec2> units{glm::ivec2(0, 0)};
        // Height of its group's harvest popup over the ground (taller models want it higher).
        float popupHeight = DefaultPopupHeight;
    };

    explicit DioramaData(Authored authored) : a_(std::move(authored)) {}

    const std::string& ID() const { return a_.id; }
    Agrimo::Type Type() const { return a_.type; }
    float ProductionTime() const { return a_.productionTime; }
    std::int64_t Price() const { return a_.price; }
    const ResourceDataRef& ResourceData() const { return a_.resourceData; }
    const ResourceDataRef& RareResourceData() const { return a_.rareResourceData; }
    const std::string& Icon() const { return a_.icon; }
    const platform::TemplateRef& PoolPrefab() const { return a_.poolPrefab; }
    const platform::TemplateRef& MergeLandPrefab() const { return a_.mergeLandPrefab; }
    const std::vector<glm::ivec2>& Units() const { return a_.units; }
    float PopupHeight() const { return a_.popupHeight; }

private:
    Authored a_;
};

using DioramaDataRef = std::shared_ptr<const DioramaData>;

}  // namespace Agrimo
