#include "core/SaveMigration.h"

#include <string>

namespace Corvel::save {

const std::vector<SaveMigration::Step>& SaveMigration::Steps() {
    static const std::vector<Step> steps;
    return steps;
}

platform::Json SaveMigration::ToCurrent(platform::Json save, const std::vector<Step>& steps) {
    // Each step is taken at most once, so a table that leads back to an earlier version cannot loop.
    std::vector<bool> taken(steps.size(), false);
    for (bool moved = true; moved;) {
        moved = false;
        if (!save.is_object()) return save;
        const auto version = save.find("appVersion");
        if (version == save.end() || !version->is_string()) return save;
        const std::string current = version->get<std::string>();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (taken[i] || steps[i].from != current) continue;
            taken[i] = true;
            save = steps[i].migrate(std::move(save));
            if (save.is_object()) save["appVersion"] = std::string(steps[i].to);
            moved = true;
            break;
        }
    }
    return save;
}

}  // namespace Corvel::save
