/*
 * Copies the recorded events' names in order, duplicates included, leaving the events themselves
 * untouched.
 */
#include "platform/analytics/RecordingAnalytics.h"

namespace platform {

std::vector<std::string> RecordingAnalytics::Names() const {
    std::vector<std::string> names;
    names.reserve(events_.size());
    for (const DesignEvent& event : events_) names.push_back(event.name);
    return names;
}

}  // namespace platform
