/*
 * Hands each design event to the log sink, then keeps a copy stamped with what the clock and farm
 * callbacks return at that moment.
 */
#include "sim/SimAnalytics.h"

namespace Agrimo::Sim {

SimAnalytics::SimAnalytics(const std::filesystem::path& dataDir, std::function<double()> now,
                           std::function<int()> farm)
    : sink_(dataDir), now_(std::move(now)), farm_(std::move(farm)) {}

void SimAnalytics::RecordDesignEvent(std::string_view name, double value) {
    sink_.RecordDesignEvent(name, value);
    events_.push_back({std::string(name), value, now_(), farm_()});
}

}  // namespace Agrimo::Sim
