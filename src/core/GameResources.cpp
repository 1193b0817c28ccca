/*
 * Looks authored records up by walking their lists from the front; null resource entries are
 * skipped and a miss gives null.
 */
#include "core/GameResources.h"

namespace Agrimo {

ResourceDataRef GameResources::GetResourceById(std::string_view id) const {
    for (const auto& r : a_.resources) {
        if (r && r->ID() == id) return r;
    }
    return nullptr;
}

DioramaDataRef GameResources::GetFarmButtonDataById(Type type) const {
    for (const auto& f : a_.farmObjects) {
        if (f.type == type) return f.landData;
    }
    return nullptr;
}

}  // namespace Agrimo
